// XMLdelNode: selected nodes go with everything below them, whatever else the
// selection holds; the document node and namespace declarations stay.
#include "edit/edit_test.h"
#include "host/error_codes.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kDocument[] =
    "<r xmlns:p=\"urn:p\" k=\"1\"><a id=\"x\"><b xmlns:q=\"urn:q\" q:z=\"2\">t<c/></b>"
    "<!--m--></a><d id=\"y\">u</d></r>";

class DelNodeTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    open(kDocument);
  }
  CallOutcome del(const std::string& xPath, const std::string& namespaces = "") {
    return call("XMLdelNode", {fileID_, xPath, namespaces});
  }
};

TEST_F(DelNodeTest, WhatEachSelectionRemoves) {
  struct Case {
    const char* xPath;
    const char* saved;
  };
  const std::vector<Case> cases = {
      // An element with its descendants, attributes and namespace nodes, in
      // one selection: no node is freed twice or read once freed.
      {"//a | //a//node() | //a//@* | //a//namespace::*",
       "<r xmlns:p=\"urn:p\" k=\"1\">\n  <d id=\"y\">u</d>\n</r>\n"},
      {"//@id",
       "<r xmlns:p=\"urn:p\" k=\"1\">\n  <a>\n    <b xmlns:q=\"urn:q\" q:z=\"2\">t<c/></b>\n"
       "    <!--m-->\n  </a>\n  <d>u</d>\n</r>\n"},
      // Declarations stay; the document node is passed over.
      {"//namespace::* | /", nullptr},
      {"//comment() | //text()",
       "<r xmlns:p=\"urn:p\" k=\"1\">\n  <a id=\"x\">\n"
       "    <b xmlns:q=\"urn:q\" q:z=\"2\">\n      <c/>\n    </b>\n"
       "  </a>\n  <d id=\"y\"/>\n</r>\n"},
  };
  const std::string unedited = saved();
  for (const Case& c : cases) {
    const CallOutcome outcome = del(c.xPath);
    EXPECT_EQ(outcome.code, 0) << c.xPath;
    EXPECT_EQ(number_of(outcome), 0) << c.xPath;
    EXPECT_EQ(saved(), c.saved ? c.saved : unedited) << c.xPath;
    ASSERT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
    open(kDocument);
  }
  EXPECT_TRUE(history().empty());
}

TEST_F(DelNodeTest, EverythingSelectedLeavesTheDocumentRegistered) {
  const CallOutcome outcome = del("/ | //node() | //@* | //namespace::*");
  ASSERT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), 0);
  // A file without a root element would not read back: the save is refused
  // until a new root is added.
  EXPECT_EQ(call("XMLSAVEFILE", {fileID_}).code, SAVE_FAILED);
  EXPECT_EQ(call("XMLaddNode", {fileID_, text("/"), text(""), text("r"), text(""), 1.0}).code, 0);
  EXPECT_EQ(saved(), "<r/>\n");
}

}  // namespace
}  // namespace vardex_test
