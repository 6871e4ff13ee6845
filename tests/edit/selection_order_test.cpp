// No step of an edit touches a node that an earlier step freed, whatever
// order the selection comes in. libxml2 (2.15.4 as 2.9.14) compares a namespace
// node as after anything on either side, so a selection holding one is not in
// document order. A freed node read inside libxml2 shows under valgrind; the
// sanitizer build reports a node freed twice.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "edit/delete_nodes.h"
#include "edit/edit_test.h"
#include "edit/set_node_content.h"
#include "xml/xml_ptr.h"

using namespace vardex;

namespace vardex_test {
namespace {

class SelectionOrderTest : public EditTest {};

TEST_F(SelectionOrderTest, SelectionsMixingNamespaceNodes) {
  std::string records;
  for (int i = 0; i < 200; ++i) records += "<b><c x=\"i\">i<d/>t</c></b>";
  const std::string document = "<r>" + records + "</r>";
  const std::string mixed = "//c/text() | //c/namespace::* | //c | //r";
  const std::string replacement = "replacement text longer than a pointer";
  struct Case {
    const char* function;
    std::vector<Value> arguments;  // the file ID is put in front
    const char* rootAfter;         // how the saved file begins
  };
  const std::vector<Case> cases = {
      {"XMLsetNodeStr",
       {text("//b | //b/namespace::* | //r"), text(""), replacement},
       "<r>replacement"},
      {"XMLsetNodeStr", {mixed, text(""), replacement}, "<r>replacement"},
      {"XMLsetAttr", {mixed, text(""), text("x"), replacement}, "<r x=\"replacement"},
      {"XMLaddNode",
       {mixed, text(""), text("n"), replacement, 3.0},
       "<r><b><c x=\"i\">i<d/>treplacement"},
      {"XMLdelNode", {text("//c/text() | //c/namespace::* | //c | //b"), text("")}, "<r/>"},
  };
  for (const Case& c : cases) {
    open(document);
    std::vector<Value> args = {fileID_};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    const CallOutcome outcome = call(c.function, args);
    EXPECT_EQ(outcome.code, 0) << c.function;
    EXPECT_EQ(number_of(outcome), 0) << c.function;
    EXPECT_EQ(saved().substr(0, std::strlen(c.rootAfter)), c.rootAfter) << c.function;
    ASSERT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
  }
}

xml::Doc parse(const char* text) {
  return xml::Doc(xmlReadMemory(text, static_cast<int>(std::strlen(text)), "mem.xml", nullptr, 0));
}

xml::XPathObject evaluate(xmlDoc* doc, const char* expression) {
  const xml::XPathContext context(xmlXPathNewContext(doc));
  return xml::XPathObject(xmlXPathEvalExpression(xml::bytes(expression), context.get()));
}

std::string serialized(xmlDoc* doc) {
  xmlChar* bytes = nullptr;
  int size = 0;
  xmlDocDumpMemory(doc, &bytes, &size);
  const xml::String owned(bytes);
  return std::string(xml::chars(bytes), static_cast<size_t>(size));
}

// Reversed, a walk from the last entry meets each ancestor before its
// descendants: changing or deleting one by one would free listed nodes
// before their turn.
TEST(SelectionOrder, ReverseDocumentOrder) {
  struct Case {
    const char* what;
    int (*edit)(xmlDoc* doc, xmlNodeSet* nodes);
    const char* result;
  };
  const Case cases[] = {
      {"delete_nodes", delete_nodes, "<?xml version=\"1.0\"?>\n<r><d/></r>\n"},
      {"set_node_content",
       [](xmlDoc* doc, xmlNodeSet* nodes) { return set_node_content(doc, nodes, "new text"); },
       "<?xml version=\"1.0\"?>\n<r><a k=\"new text\">new text</a><d/></r>\n"},
  };
  for (const Case& c : cases) {
    const xml::Doc doc = parse("<r><a k=\"1\"><b><c/>x</b></a><d/></r>");
    const xml::XPathObject selection = evaluate(doc.get(), "//a | //a//node() | //@k");
    xmlNodeSet* nodes = selection->nodesetval;
    std::reverse(nodes->nodeTab, nodes->nodeTab + nodes->nodeNr);
    EXPECT_EQ(c.edit(doc.get(), nodes), 0) << c.what;
    for (int i = 0; i < nodes->nodeNr; ++i) EXPECT_EQ(nodes->nodeTab[i], nullptr) << c.what;
    EXPECT_EQ(serialized(doc.get()), c.result) << c.what;
  }
}

}  // namespace
}  // namespace vardex_test
