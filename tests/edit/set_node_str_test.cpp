// XMLsetNodeStr: every kind of node ends up holding the text as given, an
// element selected with its descendants ends up with the new text alone, and
// text a comment or processing instruction cannot hold is refused.
#include "edit/edit_test.h"
#include "host/error_codes.h"

using namespace vardex;

namespace vardex_test {
namespace {

class SetNodeStrTest : public EditTest {
 protected:
  CallOutcome set(const std::string& xPath, const Value& content,
                  const std::string& namespaces = "") {
    return call("XMLsetNodeStr", {fileID_, xPath, namespaces, content});
  }
};

TEST_F(SetNodeStrTest, EachKindOfNodeHoldsTheTextAsGiven) {
  const std::string given = "1 < 2 > 0 & \"q\" 'a' &amp; \xC3\xA9";
  struct Case {
    const char* xPath;
    const char* savedAs;  // the edited node as the saved file shows it
  };
  const std::vector<Case> cases = {
      {"/r/e", "<e at=\"v\">1 &lt; 2 &gt; 0 &amp; \"q\" 'a' &amp;amp; &#xE9;</e>"},
      {"/r/e/@at", "at=\"1 &lt; 2 &gt; 0 &amp; &quot;q&quot; 'a' &amp;amp; &#xE9;\""},
      {"/r/t/text()", "<t>1 &lt; 2 &gt; 0 &amp; \"q\" 'a' &amp;amp; &#xE9;</t>"},
      {"/r/comment()", "<!--1 < 2 > 0 & \"q\" 'a' &amp; \xC3\xA9-->"},
      {"/r/processing-instruction()", "<?pi 1 < 2 > 0 & \"q\" 'a' &amp; \xC3\xA9?>"},
      {"/r/c/text()", "<![CDATA[1 < 2 > 0 & \"q\" 'a' &amp; \xC3\xA9]]>"},
  };
  for (const Case& c : cases) {
    open("<r><e at=\"v\">old<x/></e><t>old</t><!--old--><?pi old?><c><![CDATA[old]]></c></r>");
    const CallOutcome outcome = set(c.xPath, given);
    ASSERT_EQ(outcome.code, 0) << c.xPath;
    EXPECT_EQ(number_of(outcome), 0);
    EXPECT_EQ(query(c.xPath), given) << c.xPath;
    EXPECT_NE(saved().find(c.savedAs), std::string::npos) << c.xPath << "\n" << saved();
    ASSERT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
  }
}

TEST_F(SetNodeStrTest, ElementSelectedWithItsDescendantsHoldsTheNewTextAlone) {
  // Every node, attribute and namespace node: descendants are changed before
  // their ancestors free them, and freeing the selection reads none of them.
  open(
      "<r xmlns:p=\"urn:p\"><a k=\"1\"><b xmlns:q=\"urn:q\"><c>x</c><!--m--></b>y</a>"
      "<d>z</d></r>");
  const CallOutcome outcome = set("//node() | //@* | //namespace::*", text("N"));
  ASSERT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), 0);
  EXPECT_EQ(saved(), "<r xmlns:p=\"urn:p\">N</r>\n");
  EXPECT_TRUE(history().empty());
}

TEST_F(SetNodeStrTest, AttributesAndTheirElementTogether) {
  open("<r><a k=\"1\" l=\"2\">x</a></r>");
  ASSERT_EQ(set("//a | //a/@*", text("v")).code, 0);
  EXPECT_EQ(saved(), "<r>\n  <a k=\"v\" l=\"v\">v</a>\n</r>\n");
}

TEST_F(SetNodeStrTest, EmptyTextEmptiesTheElement) {
  open("<r><a>x<b/></a></r>");
  ASSERT_EQ(set("/r/a", text("")).code, 0);
  EXPECT_EQ(saved(), "<r>\n  <a/>\n</r>\n");
}

TEST_F(SetNodeStrTest, TextACommentOrInstructionCannotHoldIsRefused) {
  struct Case {
    const char* xPath;
    const char* content;
    int code;
    const char* line;
  };
  const char* commentLine = "XMLsetNodeStr: A comment can't hold \"--\" or end with \"-\"\r";
  const char* piLine = "XMLsetNodeStr: A processing instruction can't hold \"?>\"\r";
  const std::vector<Case> cases = {
      {"//comment()", "a--b", INVALID_COMMENT_TEXT, commentLine},
      {"//comment()", "a-", INVALID_COMMENT_TEXT, commentLine},
      {"//comment()", "-", INVALID_COMMENT_TEXT, commentLine},
      {"//node()", "--", INVALID_COMMENT_TEXT, commentLine},
      {"//processing-instruction()", "a?>b", INVALID_PI_TEXT, piLine},
  };
  open("<r><e>x</e><!--old--><?pi old?></r>");
  const std::string unedited = saved();
  for (const Case& c : cases) {
    xophost::clear_history();
    const CallOutcome outcome = set(c.xPath, text(c.content));
    EXPECT_EQ(outcome.code, c.code) << c.content;
    EXPECT_EQ(number_of(outcome), -1) << c.content;
    EXPECT_EQ(history(), std::vector<std::string>{c.line}) << c.content;
    EXPECT_EQ(saved(), unedited) << "nothing changes, not even the element: " << c.content;
  }
  // The same texts are fine where they can be written.
  ASSERT_EQ(set("/r/e | /r/comment()", text("-a-b-c")).code, 0);
  ASSERT_EQ(set("/r/e/text()", text("a--b?>c-")).code, 0);
  EXPECT_EQ(saved(), "<r>\n  <e>a--b?&gt;c-</e>\n  <!---a-b-c-->\n  <?pi old?>\n</r>\n");
}

// A parser takes white space after an instruction's target for the
// separator, so the text is stored without it, as it reads back.
TEST_F(SetNodeStrTest, InstructionTextIsStoredWithoutLeadingWhiteSpace) {
  open("<r><?pi old?></r>");
  ASSERT_EQ(set("//processing-instruction()", text(" \t\r\n x y ")).code, 0);
  EXPECT_EQ(query("//processing-instruction()"), "x y ");
  reopen();
  EXPECT_EQ(query("//processing-instruction()"), "x y ");
}

TEST_F(SetNodeStrTest, DocumentNodeAndNamespaceNodesAreLeftAsTheyAre) {
  open("<r xmlns:p=\"urn:p\"><a/></r>");
  const std::string unedited = saved();
  for (const char* xPath : {"/", "//namespace::*"}) {
    const CallOutcome outcome = set(xPath, text("x"));
    EXPECT_EQ(outcome.code, 0) << xPath;
    EXPECT_EQ(number_of(outcome), 0) << xPath;
    EXPECT_EQ(saved(), unedited) << xPath;
  }
}

}  // namespace
}  // namespace vardex_test
