// The failure rows the four editing functions share: null strings, an unknown
// file ID, an expression that fails, names refused before the file ID is
// looked at, and selections that change nothing. On every one the document
// stays as it was.
#include "edit/edit_test.h"
#include "host/error_codes.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kDocument[] = "<a xmlns:p=\"urn:p\"><b id=\"1\">t</b><!--c--></a>";
const char kXPathFailureLine[] = "Vardex: Failure with XPath expression\r";

struct EditFunction {
  const char* name;
  const char* unknownFileLine;
  // Arguments in Igor's order that would change the document if `xPath`
  // selects the b element.
  std::vector<Value> (*arguments)(double fileID, const std::string& xPath,
                                  const std::string& namespaces);
};

const std::vector<EditFunction> kFunctions = {
    {"XMLsetNodeStr", "XMLsetNodeStr: fileID doesn't exist\r",
     [](double id, const std::string& x, const std::string& ns) {
       return std::vector<Value>{id, x, ns, text("new")};
     }},
    {"XMLsetAttr", "XMLsetAttr: fileID isn't valid\r",
     [](double id, const std::string& x, const std::string& ns) {
       return std::vector<Value>{id, x, ns, text("id"), text("2")};
     }},
    {"XMLaddNode", "XMLaddNode: fileID doesn't exist\r",
     [](double id, const std::string& x, const std::string& ns) {
       return std::vector<Value>{id, x, ns, text("n"), text("c"), 1.0};
     }},
    {"XMLdelNode", "XMLdelNode: fileID isn't valid\r",
     [](double id, const std::string& x, const std::string& ns) {
       return std::vector<Value>{id, x, ns};
     }},
};

class EditFailuresTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    open(kDocument);
  }
  void expect_refused(const EditFunction& f, const std::vector<Value>& args, int code,
                      const std::vector<std::string>& lines, const std::string& what) {
    EditTest::expect_refused(f.name, args, code, lines, what);
  }
};

TEST_F(EditFailuresTest, EachNullStringIsRefused) {
  for (const EditFunction& f : kFunctions) {
    const std::vector<Value> good = f.arguments(fileID_, "//b", "");
    for (size_t position = 1; position < good.size(); ++position) {
      if (!std::holds_alternative<std::optional<std::string>>(good[position])) continue;
      std::vector<Value> args = good;
      args[position] = null_string;
      expect_refused(f, args, NULL_STRING_ARG, {}, "null argument " + std::to_string(position));
    }
  }
}

TEST_F(EditFailuresTest, UnknownFileIdPrintsTheFunctionsLineAndEvaluatesNothing) {
  for (const EditFunction& f : kFunctions) {
    // An expression that would print its own failure line if it were evaluated.
    expect_refused(f, f.arguments(fileID_ + 100, "//[", ""), 0, {f.unknownFileLine},
                   "unknown file ID");
    // A fraction rounds half away from zero to the next file ID.
    expect_refused(f, f.arguments(fileID_ + 0.5, "//b", ""), 0, {f.unknownFileLine},
                   "file ID + 0.5");
  }
}

TEST_F(EditFailuresTest, FailingExpressionIsWithheldFromTheHost) {
  struct Case {
    const char* xPath;
    const char* namespaces;
    std::vector<std::string> lines;  // the failure line, then libxml2's reasons
  };
  const std::vector<Case> cases = {
      {"//[", "", {kXPathFailureLine, "Invalid expression\r"}},
      {"//q:b", "", {kXPathFailureLine, "Undefined namespace prefix: q\r"}},
      // A binding that lacks "=" is refused before libxml2 sees the expression.
      {"//b", "p=urn:p q", {kXPathFailureLine}},
  };
  for (const EditFunction& f : kFunctions)
    for (const Case& c : cases)
      expect_refused(f, f.arguments(fileID_, c.xPath, c.namespaces), 0, c.lines, c.xPath);
}

TEST_F(EditFailuresTest, InvalidNameIsRefusedBeforeTheFileId) {
  // libxml2's own check would take the bytes of "d\xff" and "\x91\x91" for
  // Latin-1 letters. A name with more than one colon, or a colon at an end,
  // is no prefixed name: a namespace-aware parser refuses it.
  const std::vector<std::string> names = {"",         "a b",   "1a", "a>", "d\xff",
                                          "\x91\x91", "a:b:c", ":a", "a:", "1p:a"};
  for (const std::string& name : names) {
    for (const double fileID : {fileID_, fileID_ + 100}) {
      const std::string what = "name '" + name + "', file ID " + std::to_string(fileID);
      expect_refused(kFunctions[1], {fileID, text("//b"), text(""), name, text("v")},
                     INVALID_XML_NAME, {}, what);
      // Text and comments are refused too, though they have no name.
      for (const double kind : {1.0, 3.0, 8.0})
        expect_refused(kFunctions[2], {fileID, text("//b"), text(""), name, text("c"), kind},
                       INVALID_XML_NAME, {}, what);
    }
  }
}

// libxml2 2.15.4 reads a name, and each part of a prefixed one, of at most
// 10,000,000 bytes, even with its huge-document option: a longer one saves
// and does not read back.
TEST_F(EditFailuresTest, ANameLongerThanTheParserReadsIsRefused) {
  const std::string longest(10000000, 'n');
  std::string accented;
  for (int i = 0; i < 5000001; ++i) accented += "\xC3\xA9";  // 10,000,002 bytes
  for (const std::string& name : {longest + "n", "p:" + longest + "n", "e" + accented}) {
    const std::string what = std::to_string(name.size()) + " bytes";
    expect_refused(kFunctions[1], {fileID_, text("//b"), text(""), name, text("v")},
                   INVALID_XML_NAME, {}, what);
    expect_refused(kFunctions[2], {fileID_, text("//b"), text(""), name, text(""), 1.0},
                   INVALID_XML_NAME, {}, what);
  }

  EXPECT_EQ(call("XMLsetAttr", {fileID_, text("//b"), text(""), longest, text("v")}).code, 0);
  EXPECT_EQ(
      call("XMLaddNode", {fileID_, text("//b"), text(""), "p:" + longest, text("c"), 1.0}).code, 0);
  reopen();
  EXPECT_EQ(query("//b/@*[string-length(local-name()) = 10000000]"), "v");
  EXPECT_EQ(query("//b/p:*[string-length(local-name()) = 10000000]", "p=urn:p"), "c");
}

// Written out, such an attribute is a namespace declaration; beside the one
// the element has, the saved file could not be read back.
TEST_F(EditFailuresTest, NamespaceDeclarationIsNoAttributeToSet) {
  for (const char* name : {"xmlns", "xmlns:p"})
    expect_refused(kFunctions[1], {fileID_, text("/a"), text(""), text(name), text("urn:x")},
                   INVALID_XML_NAME, {}, name);
}

// Text that is not UTF-8, or holds characters XML does not allow, would be
// written out byte for byte into a file that no parser reads back.
TEST_F(EditFailuresTest, TextThatIsNoXmlTextIsRefused) {
  for (const std::string& bad :
       {std::string("ctrl\x01"), std::string("\xff\xfe"), std::string("\x91\x91")}) {
    const auto line = [](const char* function) {
      return std::vector<std::string>{std::string(function) +
                                      ": Text must be UTF-8 made of XML characters\r"};
    };
    expect_refused(kFunctions[0], {fileID_, text("//b"), text(""), bad}, INVALID_TEXT,
                   line("XMLsetNodeStr"), "content");
    expect_refused(kFunctions[1], {fileID_, text("//b"), text(""), text("k"), bad}, INVALID_TEXT,
                   line("XMLsetAttr"), "value");
    for (const double kind : {1.0, 3.0, 8.0})
      expect_refused(kFunctions[2], {fileID_, text("//b"), text(""), text("n"), bad, kind},
                     INVALID_TEXT, line("XMLaddNode"), "content");
  }
}

TEST_F(EditFailuresTest, SelectionsThatChangeNothingSucceed) {
  const std::string unedited = saved();
  for (const EditFunction& f : kFunctions) {
    for (const char* xPath : {"//missing", "count(//b)", "string(//b)", "1 = 1"}) {
      const CallOutcome outcome = call(f.name, f.arguments(fileID_, xPath, ""));
      EXPECT_EQ(outcome.code, 0) << f.name << " " << xPath;
      EXPECT_EQ(number_of(outcome), 0) << f.name << " " << xPath;
      EXPECT_EQ(saved(), unedited) << f.name << " " << xPath;
    }
  }
  EXPECT_TRUE(history().empty());
}

TEST_F(EditFailuresTest, FileIdIsRoundedOnceForLookupAndEdit) {
  for (const EditFunction& f : kFunctions) {
    const std::string unedited = saved();
    const CallOutcome outcome = call(f.name, f.arguments(fileID_ + 0.4, "//b", ""));
    EXPECT_EQ(outcome.code, 0) << f.name;
    EXPECT_EQ(number_of(outcome), 0) << f.name;
    EXPECT_NE(saved(), unedited) << f.name << " edited the document";
  }
}

}  // namespace
}  // namespace vardex_test
