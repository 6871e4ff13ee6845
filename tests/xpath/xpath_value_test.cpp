// XMLnumFmXPath and XMLstrValFmXPath: the value of any expression by XPath's
// number() and string() rules (node sets, booleans, numbers, strings), NaN as
// a value rather than a failure, and every way the two calls can fail.
#include <cmath>
#include <limits>

#include "host/error_codes.h"
#include "support/failing_xml_allocation.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kFailureLine[] = "Vardex: Failure with XPath expression\r";
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// An instrument's export of two points, and attributes of every textual kind.
const char kDocument[] =
    "<r xmlns:v=\"urn:v\">"
    "<v:Instrument serial=\"SN-42\"/>"
    "<v:Point><v:X>400</v:X><v:Y> 1.5 </v:Y></v:Point>"
    "<v:Point><v:X>401</v:X><v:Y>2.5</v:Y></v:Point>"
    "<n a=\"7\" e=\"\" c=\"1,5\" x=\"1e3\"/>"
    "<t>caf\xc3\xa9</t>"
    "</r>";

const char kNs[] = "v=urn:v";

class XPathValueTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    fileID_ = open_xml(kDocument);
  }
  CallOutcome num(Value fileID, Value xPath, Value namespaces) {
    return call("XMLnumFmXPath", {fileID, xPath, namespaces});
  }
  CallOutcome str(Value fileID, Value xPath, Value namespaces) {
    return call("XMLstrValFmXPath", {fileID, xPath, namespaces});
  }
  double fileID_ = -1;
};

// NaN compares unequal to itself.
void expect_same_number(double actual, double expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
  } else {
    EXPECT_EQ(actual, expected);
  }
}

TEST_F(XPathValueTest, EveryKindOfValueConvertsByXPathsRules) {
  struct Case {
    const char* xPath;
    const char* namespaces;
    double number;
    std::string text;
  } cases[] = {
      // Node sets: the first node in document order, by its string value.
      {"//v:X", kNs, 400, "400"},
      {"//v:Point[2]/v:X | //v:Point[1]/v:Y", kNs, 1.5, " 1.5 "},
      {"//v:Y", kNs, 1.5, " 1.5 "},                    // number() allows spaces around
      {"//v:Point", kNs, kNaN, "400 1.5 "},            // descendant text run together
      {"//v:Instrument/@serial", kNs, kNaN, "SN-42"},  // an attribute's value
      {"//n/@a", "", 7, "7"},
      {"//n/@e", "", kNaN, ""},                // empty text is no number
      {"//n/@c", "", kNaN, "1,5"},             // never a decimal comma
      {"//n/@x", "", 1000, "1e3"},             // libxml2 reads exponents
      {"//nothing", "", kNaN, ""},             // an empty node set
      {"/r/namespace::v", "", kNaN, "urn:v"},  // a namespace node's URI
      {"//q:X", "q=urn:v", 400, "400"},        // any bound prefix
      {"//t", "", kNaN, "caf\xc3\xa9"},        // bytes unchanged
      {"//t/text()", "", kNaN, "caf\xc3\xa9"},
      // Booleans.
      {"count(//v:Point) = 2", kNs, 1, "true"},
      {"//v:X > 400", kNs, 1, "true"},
      {"//nothing = 1", "", 0, "false"},
      // Numbers, in libxml2's string form.
      {"count(//v:Point)", kNs, 2, "2"},
      {"sum(//v:Y)", kNs, 4, "4"},
      {"number(//n/@a) * 1.5", "", 10.5, "10.5"},
      {"1 div 3", "", 1.0 / 3, "0.333333333333333"},
      {"0.1 + 0.2", "", 0.1 + 0.2, "0.3"},  // fifteen digits, not the shortest exact form
      {"123456789012", "", 123456789012.0, "1.23456789012e+11"},
      {"0.000001", "", 0.000001, "1e-06"},
      {"-0", "", -0.0, "0"},
      {"1 div 0", "", kInf, "Infinity"},
      {"-1 div 0", "", -kInf, "-Infinity"},
      {"0 div 0", "", kNaN, "NaN"},
      // Strings.
      {"string(//v:Instrument/@serial)", kNs, kNaN, "SN-42"},
      {"concat(name(/*), '-', count(//v:X))", kNs, kNaN, "r-2"},
      {"normalize-space(//v:Y)", kNs, 1.5, "1.5"},
      {"' -2.5 '", "", -2.5, " -2.5 "},
      {"'INF'", "", kNaN, "INF"},  // XPath's number() knows no INF
      {"''", "", kNaN, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xPath);
    const CallOutcome number = num(fileID_, std::string(c.xPath), std::string(c.namespaces));
    EXPECT_EQ(number.code, 0);
    expect_same_number(number_of(number), c.number);
    if (c.number == 0) {
      EXPECT_EQ(std::signbit(number_of(number)), std::signbit(c.number));
    }
    const CallOutcome text = str(fileID_, std::string(c.xPath), std::string(c.namespaces));
    EXPECT_EQ(text.code, 0);
    EXPECT_EQ(string_of(text), c.text);
  }
  // A value that is no number is a value: nothing is printed for it.
  EXPECT_TRUE(history().empty());
}

// A plain NaN is no failure, so the reasons of the most recent failure stay.
TEST_F(XPathValueTest, ANaNValueLeavesTheKeptReasons) {
  ASSERT_EQ(num(fileID_, std::string("//["), std::string()).code, 0);
  ASSERT_EQ(number_of(call("XMLlastErrors", {})), 1);
  expect_same_number(number_of(num(fileID_, std::string("//nothing"), std::string())), kNaN);
  EXPECT_EQ(string_of(str(fileID_, std::string("''"), std::string())), "");
  EXPECT_EQ(number_of(call("XMLlastErrors", {})), 1);
  EXPECT_EQ(wave("W_xmlerrors")->cell(0, 4), "Invalid expression");
}

TEST_F(XPathValueTest, FailuresGiveNaNOrAnEmptyStringAndALine) {
  struct Case {
    double fileID;
    const char* xPath;
    const char* namespaces;
    std::vector<std::string> reasons;  // the lines after the failure line; none for a file ID
  } cases[] = {
      {999, "1", "", {}},
      {999, "//[", "", {}},  // never evaluated
      {-1, "//[", "", {"Invalid expression\r"}},
      {-1, "nosuchfunction()", "", {"Unregistered function: nosuchfunction\r"}},
      {-1, "1", "abc", {}},  // a binding without "="
      {-1, "//v:X", "", {"Undefined namespace prefix: v\r"}},
  };
  for (const char* function : {"XMLnumFmXPath", "XMLstrValFmXPath"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(function) + " " + c.xPath);
      const bool unknownFile = c.fileID != -1;
      xophost::clear_history();
      const CallOutcome outcome = call(function, {unknownFile ? c.fileID : fileID_,
                                                  std::string(c.xPath), std::string(c.namespaces)});
      EXPECT_EQ(outcome.code, 0);  // withheld: the procedure goes on
      const std::string firstLine = std::string(function) + ": fileID isn't valid\r";
      std::vector<std::string> lines = {unknownFile ? firstLine : std::string(kFailureLine)};
      lines.insert(lines.end(), c.reasons.begin(), c.reasons.end());
      EXPECT_EQ(history(), lines);
      if (std::holds_alternative<double>(outcome.result)) {
        expect_same_number(number_of(outcome), kNaN);
      } else {
        EXPECT_EQ(string_of(outcome), "");
      }
      const CallOutcome kept = call("XMLlastErrors", {});
      EXPECT_EQ(number_of(kept), static_cast<double>(c.reasons.size()));
    }
  }
}

// The arguments are checked before the file ID is looked up.
TEST_F(XPathValueTest, NullStringArguments) {
  const Value text = std::string("1");
  const Value cases[][2] = {{null_string, text}, {text, null_string}};
  for (const auto& args : cases) {
    const CallOutcome number = num(999.0, args[0], args[1]);
    EXPECT_EQ(number.code, NULL_STRING_ARG);
    expect_same_number(number_of(number), kNaN);
    const CallOutcome string = str(999.0, args[0], args[1]);
    EXPECT_EQ(string.code, NULL_STRING_ARG);
    EXPECT_EQ(string_of(string), std::nullopt);
  }
  EXPECT_TRUE(history().empty());
}

TEST_F(XPathValueTest, HostFailures) {
  // No result Handle can be made: nothing is handed back.
  xophost::fail_call("WMNewHandle", 1, NOMEM);
  CallOutcome outcome = str(fileID_, std::string("name(/*)"), std::string());
  EXPECT_EQ(outcome.code, NOMEM);
  EXPECT_EQ(string_of(outcome), std::nullopt);

  // The text cannot be stored: the result Handle is still handed back.
  SKIP_UNLESS_HOST_SEES("PutCStringInHandle");
  xophost::fail_call("PutCStringInHandle", 1, NOMEM);
  outcome = str(fileID_, std::string("name(/*)"), std::string());
  EXPECT_EQ(outcome.code, NOMEM);
  EXPECT_EQ(string_of(outcome), "");
  EXPECT_TRUE(history().empty());
}

// libxml2 running out of memory while it converts a node set's text is the
// host's out-of-memory code, never a NaN or an empty string that would pass
// for the value; while it evaluates, the expression's failure.
TEST_F(XPathValueTest, LibxmlRunningOutOfMemory) {
  link_module();
  fileID_ = open_xml(kDocument, "linked.xml");
  for (const char* function : {"XMLnumFmXPath", "XMLstrValFmXPath"}) {
    SCOPED_TRACE(function);
    bool outOfMemory = false;
    for (int nth = 1; nth <= 60; ++nth) {
      SCOPED_TRACE(nth);
      xophost::clear_history();
      CallOutcome outcome;
      {
        const FailingXmlAllocation failing(FailingXmlAllocation::malloc_call, nth);
        outcome = call(function, {fileID_, std::string("//n/@a"), std::string()});
      }
      const bool number = std::holds_alternative<double>(outcome.result);
      const bool value = number ? number_of(outcome) == 7 : string_of(outcome) == "7";
      if (outcome.code == NOMEM) {
        outOfMemory = true;
        EXPECT_TRUE(history().empty());
        EXPECT_FALSE(value);
      } else {
        EXPECT_EQ(outcome.code, 0);
        EXPECT_TRUE(value || (!history().empty() && history().front() == kFailureLine))
            << "a value that is not the document's, with no failure";
      }
    }
    EXPECT_TRUE(outOfMemory);
  }
}

}  // namespace
}  // namespace vardex_test
