// Deleting a selection in any order, which XPath never gives but which the
// deletion does not rely on. The sanitizer build reports any node freed twice.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <string>

#include "edit/delete_nodes.h"
#include "xml_ptr.h"

namespace {

xml::Doc parse(const char* text, int options = 0) {
  return xml::Doc(xmlReadMemory(text, static_cast<int>(std::strlen(text)), "mem.xml", nullptr,
                                options));
}

xml::XPathObject select(xmlDoc* doc, const char* expression) {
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
  const xml::XPathObject selection = select(doc.get(), "//a | //a//node() | //@k");
  // Ancestors last: an order in which deleting one by one would free a listed
  // node with its ancestor before its own turn came.
  xmlNodeSet* nodes = selection->nodesetval;
  for (int i = 0, j = nodes->nodeNr - 1; i < j; ++i, --j) std::swap(nodes->nodeTab[i], nodes->nodeTab[j]);
  EXPECT_EQ(delete_nodes(nodes), 0);
  for (int i = 0; i < nodes->nodeNr; ++i) EXPECT_EQ(nodes->nodeTab[i], nullptr);
  EXPECT_EQ(serialized(doc.get()), "<?xml version=\"1.0\"?>\n<r><d/></r>\n");
}

}  // namespace
