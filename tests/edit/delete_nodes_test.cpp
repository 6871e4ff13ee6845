// Deleting a selection in any order, which XPath never gives but which the
// deletion does not rely on. The sanitizer build reports any node freed twice.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "edit/delete_nodes.h"
#include "xml_ptr.h"

namespace {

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

TEST(DeleteNodes, SelectionInReverseDocumentOrder) {
  const xml::Doc doc = parse("<r><a k=\"1\"><b><c/></b></a><d/></r>");
  const xml::XPathObject selection = evaluate(doc.get(), "//a | //a//node() | //@k");
  // Reversed, a walk from the last entry meets each ancestor before its
  // descendants: deleting one by one would free listed nodes before their turn.
  xmlNodeSet* nodes = selection->nodesetval;
  std::reverse(nodes->nodeTab, nodes->nodeTab + nodes->nodeNr);
  EXPECT_EQ(delete_nodes(nodes), 0);
  for (int i = 0; i < nodes->nodeNr; ++i) EXPECT_EQ(nodes->nodeTab[i], nullptr);
  EXPECT_EQ(serialized(doc.get()), "<?xml version=\"1.0\"?>\n<r><d/></r>\n");
}

}  // namespace
