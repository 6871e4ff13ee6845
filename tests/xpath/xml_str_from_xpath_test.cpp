// XMLstrFmXPath: the selected nodes' text joined by single spaces, the spacing
// rule that goes by node position alone, and every way the call can fail.
#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kFailureLine[] = "Vardex: Failure with XPath expression\r";

// <e/> and the attribute none="" give empty content. (A node that gives no
// content at all is covered in joined_text_test.cpp.)
const char kDocument[] =
    "<r xmlns:p=\"urn:p\">"
    "<a>one</a><a>two</a><a>three</a>"
    "<e>one</e><e/><e>three</e>"
    "<x none=\"\"/><y>two</y>"
    "<c k=\"v1\"/><c k=\"v2\"/>"
    "<m>text <i>in</i> side</m>"
    "<k><![CDATA[a<b]]></k><w><!--not text-->x&amp;y</w>"
    "<p:n>prefixed</p:n>"
    "<u>caf\xc3\xa9 \xe2\x82\xac</u>"
    "</r>";

class StrFromXPathTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    fileID_ = open_xml(kDocument);
  }
  CallOutcome str(Value fileID, Value xPath, Value namespaces = std::string(),
                  Value options = std::string()) {
    return call("XMLstrFmXPath", {fileID, xPath, namespaces, options});
  }
  double fileID_ = -1;
};

TEST_F(StrFromXPathTest, JoinsTheSelectedNodesText) {
  struct Case {
    const char* xPath;
    const char* namespaces;
    std::string joined;
  } cases[] = {
      {"/r/a", "", "one two three"},
      {"/r/e", "", "one  three"},                // empty content still gets its space
      {"/r/x/@none | /r/y", "", " two"},         // position 0 empty: 1 is spaced all the same
      {"/r/c/@k", "", "v1 v2"},                  // attribute values
      {"/r/a/text()", "", "one two three"},      // text nodes
      {"/r/m", "", "text in side"},              // descendant text run together
      {"/r/k | /r/w", "", "a<b x&y"},            // CDATA counts, comments do not
      {"//q:n", "q=urn:p", "prefixed"},          // bound prefix
      {"/r/u", "", "caf\xc3\xa9 \xe2\x82\xac"},  // bytes unchanged
      {"/r/nothing", "", ""},                    // empty selection
      {"count(/r/a)", "", ""},                   // not a node set
      {"string(/r/a)", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xPath);
    const CallOutcome outcome = str(fileID_, std::string(c.xPath), std::string(c.namespaces));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(string_of(outcome), c.joined);
  }
  EXPECT_TRUE(history().empty());
}

TEST_F(StrFromXPathTest, OptionsTextChangesNothing) {
  for (const std::string& options :
       {std::string(), std::string("anything"), std::string("a\0b", 3)}) {
    const CallOutcome outcome = str(fileID_, std::string("/r/a"), std::string(), options);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(string_of(outcome), "one two three");
  }
}

// Arguments are checked before the file ID is looked up, so an unknown file
// ID prints nothing here.
TEST_F(StrFromXPathTest, NullStringArgumentGivesNoResultHandle) {
  const Value text = std::string("/r/a");
  const Value cases[][3] = {
      {null_string, text, text}, {text, null_string, text}, {text, text, null_string}};
  for (const auto& args : cases) {
    const CallOutcome outcome = str(999.0, args[0], args[1], args[2]);
    EXPECT_EQ(outcome.code, NULL_STRING_ARG);
    EXPECT_EQ(string_of(outcome), std::nullopt);
  }
  EXPECT_TRUE(history().empty());
}

TEST_F(StrFromXPathTest, FailuresGiveAnEmptyStringAndALine) {
  struct Case {
    double fileID;
    const char* xPath;
    const char* namespaces;
    std::vector<std::string> lines;
  } cases[] = {
      {999, "/r/a", "", {"XMLstrfmXPath: fileID isn't valid\r"}},
      {999, "/r/[", "", {"XMLstrfmXPath: fileID isn't valid\r"}},  // never evaluated
      {-1, "/r/[", "", {kFailureLine, "Invalid expression\r"}},
      {-1, "nosuchfunction()", "", {kFailureLine, "Unregistered function: nosuchfunction\r"}},
      {-1, "/r/a", "abc", {kFailureLine}},  // binding without "="
      {-1, "//q:n", "", {kFailureLine, "Undefined namespace prefix: q\r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xPath);
    xophost::clear_history();
    const double fileID = c.fileID == -1 ? fileID_ : c.fileID;
    const CallOutcome outcome = str(fileID, std::string(c.xPath), std::string(c.namespaces));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(string_of(outcome), "");
    EXPECT_EQ(history(), c.lines);
  }
}

TEST_F(StrFromXPathTest, HostFailures) {
  // No result handle can be made: nothing is handed back.
  xophost::fail_call("WMNewHandle", 1, NOMEM);
  CallOutcome outcome = str(fileID_, std::string("/r/a"));
  EXPECT_EQ(outcome.code, NOMEM);
  EXPECT_EQ(string_of(outcome), std::nullopt);
  EXPECT_TRUE(history().empty());

  // The joined text cannot be stored: the result handle is still handed back.
  SKIP_UNLESS_HOST_SEES("PutCStringInHandle");
  xophost::fail_call("PutCStringInHandle", 1, NOMEM);
  outcome = str(fileID_, std::string("/r/a"));
  EXPECT_EQ(outcome.code, NOMEM);
  EXPECT_EQ(string_of(outcome), "");
  EXPECT_TRUE(history().empty());
}

}  // namespace
}  // namespace vardex_test
