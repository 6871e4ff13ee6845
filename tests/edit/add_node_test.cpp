// XMLaddNode: the kind chosen by rounding, the text stored as given, the
// targets each kind accepts, names that mean in memory what they mean once
// saved, and what a saved file could not carry.
#include "edit/edit_test.h"
#include "host/error_codes.h"
#include "xml/parse_document.h"

using namespace vardex;

namespace vardex_test {
namespace {

class AddNodeTest : public EditTest {
 protected:
  CallOutcome add(const std::string& xPath, const std::string& name, const Value& content,
                  double kind) {
    return call("XMLaddNode", {fileID_, xPath, std::string(""), name, content, kind});
  }
};

TEST_F(AddNodeTest, KindIsTheRoundedNodeType) {
  struct Case {
    double nodeType;
    const char* savedA;
  };
  const std::vector<Case> cases = {
      {1.0, "<a>\n    <n>c</n>\n  </a>"},
      {0.6, "<a>\n    <n>c</n>\n  </a>"},
      {2.5, "<a>c</a>"},
      {7.5, "<a>\n    <!--c-->\n  </a>"},
      {2.0, "<a/>"},
      {4.0, "<a/>"},
      {9.0, "<a/>"},
      {-1.0, "<a/>"},
  };
  for (const Case& c : cases) {
    open("<r><a/></r>");
    const CallOutcome outcome = add("/r/a", "n", text("c"), c.nodeType);
    EXPECT_EQ(outcome.code, 0) << c.nodeType;
    EXPECT_EQ(number_of(outcome), 0) << c.nodeType;
    EXPECT_EQ(saved(), std::string("<r>\n  ") + c.savedA + "\n</r>\n") << c.nodeType;
    ASSERT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
  }
}

TEST_F(AddNodeTest, TextIsStoredAsGivenForEveryKind) {
  const std::string given = "1 < 2 > 0 & \"q\" 'a' &amp; \xC3\xA9";
  open("<r><e/><t/><c/></r>");
  ASSERT_EQ(add("/r/e", "n", given, 1).code, 0);
  ASSERT_EQ(add("/r/t", "n", given, 3).code, 0);
  ASSERT_EQ(add("/r/c", "n", given, 8).code, 0);
  EXPECT_EQ(query("/r/e/n"), given);
  EXPECT_EQ(query("/r/t/text()"), given);
  EXPECT_EQ(query("/r/c/comment()"), given);
}

TEST_F(AddNodeTest, EmptyContentMakesAnElementWithoutChildren) {
  open("<r/>");
  ASSERT_EQ(add("/r", "n", text(""), 1).code, 0);
  EXPECT_EQ(saved(), "<r>\n  <n/>\n</r>\n");
}

TEST_F(AddNodeTest, EachSelectedTargetGetsItsOwnNodeInOrder) {
  open("<r xmlns=\"urn:d\"><a/><b>x</b></r>");
  ASSERT_EQ(add("/*/*", "n", text("1"), 1).code, 0);
  EXPECT_EQ(saved(),
            "<r xmlns=\"urn:d\">\n  <a>\n    <n>1</n>\n  </a>\n  <b>x<n>1</n></b>\n</r>\n");
  // Without a namespace of its own the new element takes its parent's.
  EXPECT_EQ(query("//d:n", "d=urn:d"), "1 1");
}

TEST_F(AddNodeTest, TargetsEachKindAccepts) {
  // The document node, an element, an attribute, a text node, a comment and a
  // namespace node, all selected at once.
  const std::string all = "/ | /r | /r/@k | /r/text() | /r/comment() | /r/namespace::*";
  struct Case {
    double kind;
    const char* saved;
  };
  const std::vector<Case> cases = {
      // The document keeps its one root element: a second would make a file
      // no parser reads back.
      {1, "<r xmlns:p=\"urn:p\" k=\"v\">t<!--c--><n>N</n></r>\n"},
      {3, "<r xmlns:p=\"urn:p\" k=\"vN\">t<!--c-->N</r>\n"},
      // A comment added to a text node joins its text.
      {8, "<r xmlns:p=\"urn:p\" k=\"v\">tN<!--c--><!--N--></r>\n<!--N-->\n"},
  };
  for (const Case& c : cases) {
    open("<r xmlns:p=\"urn:p\" k=\"v\">t<!--c--></r>");
    const CallOutcome outcome = add(all, "n", text("N"), c.kind);
    EXPECT_EQ(outcome.code, 0) << c.kind;
    EXPECT_EQ(number_of(outcome), 0) << c.kind;
    EXPECT_EQ(saved(), c.saved) << c.kind;
    ASSERT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
  }
}

TEST_F(AddNodeTest, DocumentWithoutRootElementTakesANewOne) {
  open("<r><a/></r>");
  ASSERT_EQ(call("XMLdelNode", {fileID_, std::string("/r"), std::string("")}).code, 0);
  ASSERT_EQ(add("/", "root", text("x"), 1).code, 0);
  EXPECT_EQ(saved(), "<root>x</root>\n");
}

TEST_F(AddNodeTest, CommentTextThatCouldNotBeSavedIsRefused) {
  const char* line = "XMLaddNode: A comment can't hold \"--\" or end with \"-\"\r";
  open("<r/>");
  const std::string unedited = saved();
  for (const char* content : {"a--b", "--", "a-", "-"}) {
    for (const double fileID : {fileID_, fileID_ + 100}) {
      xophost::clear_history();
      const CallOutcome outcome =
          call("XMLaddNode", {fileID, text("/r"), text(""), text("n"), text(content), 8.0});
      EXPECT_EQ(outcome.code, INVALID_COMMENT_TEXT) << content;
      EXPECT_EQ(number_of(outcome), -1) << content;
      EXPECT_EQ(history(), std::vector<std::string>{line}) << content;
    }
  }
  EXPECT_EQ(saved(), unedited);
  // Elements and text may hold it.
  ASSERT_EQ(add("/r", "n", text("a--"), 1).code, 0);
  ASSERT_EQ(add("/r/n", "n", text("-"), 3).code, 0);
  EXPECT_EQ(saved(), "<r>\n  <n>a---</n>\n</r>\n");
}

TEST_F(AddNodeTest, PrefixedNameIsInTheNamespaceItsPrefixHasThere) {
  const char* xmlNamespace = "x=http://www.w3.org/XML/1998/namespace";
  open("<r xmlns:bk=\"urn:b\" xmlns=\"urn:d\"><s xmlns:bk=\"urn:inner\"/></r>");
  ASSERT_EQ(add("/*", "bk:n", text("1"), 1).code, 0);
  ASSERT_EQ(add("/*/*[1]", "bk:n", text("2"), 1).code, 0);
  ASSERT_EQ(add("/*", "n", text("3"), 1).code, 0);
  ASSERT_EQ(add("/*", "xml:n", text("4"), 1).code, 0);
  for (const char* when : {"in memory", "after reopening"}) {
    EXPECT_EQ(query("//b:n", "b=urn:b"), "1") << when;
    EXPECT_EQ(query("//i:n", "i=urn:inner"), "2") << when;
    EXPECT_EQ(query("/d:r/d:n", "d=urn:d"), "3") << when;
    EXPECT_EQ(query("//x:n", xmlNamespace), "4") << when;
    reopen();
  }
}

TEST_F(AddNodeTest, PrefixNothingDeclaresIsRefused) {
  open("<r><s xmlns:bk=\"urn:b\"/><t/></r>");
  // Bound at s, not at t: the whole call is refused.
  for (const char* name : {"bk:n", "q:n", "xmlns:n"})
    expect_refused("XMLaddNode", {fileID_, text("/r/*"), text(""), text(name), text(""), 1.0},
                   INVALID_XML_NAME, {}, name);
  // Text and comments place no name.
  EXPECT_EQ(add("/r/t", "bk:n", text("x"), 3).code, 0);
  EXPECT_EQ(add("/r/t", "bk:n", text("x"), 8).code, 0);
}

// The parser reads a document kDeepestLevel elements deep, no deeper: a save
// of one deeper would not open again.
TEST_F(AddNodeTest, ElementDeeperThanTheParserReadsBackIsRefused) {
  const std::vector<std::string> line = {
      "XMLaddNode: An element can't lie deeper than 2048 levels\r"};
  open("<a/>");
  int levels = 1;
  for (int i = 0; i < vardex::kDeepestLevel + 10 && add("//*[not(*)]", "a", text(""), 1).code == 0;
       ++i)
    ++levels;
  EXPECT_EQ(levels, vardex::kDeepestLevel);
  expect_refused("XMLaddNode", {fileID_, text("//*[not(*)]"), text(""), text("a"), text(""), 1.0},
                 TOO_DEEP, line, "one level deeper");
  expect_refused("XMLaddNode", {fileID_, text("//*"), text(""), text("a"), text(""), 1.0}, TOO_DEEP,
                 line, "every level, the deepest among them");
  // Text and comments go into the deepest element.
  ASSERT_EQ(add("//*[not(*)]", "n", text("t"), 3).code, 0);
  ASSERT_EQ(add("//*[not(*)]", "n", text("c"), 8).code, 0);
  reopen();
  EXPECT_EQ(query("//*[not(*)]/comment()"), "c");
}

}  // namespace
}  // namespace vardex_test
