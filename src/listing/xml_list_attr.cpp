// XMLlistAttr: the attributes of the nodes an XPath expression selects, in
// M_listAttr.
#include <libxml/xpath.h>

#include "host/XOP.h"
#include "host/parameter_blocks.h"
#include "host/text_wave.h"
#include "listing/attribute_value.h"
#include "listing/listing_rows.h"
#include "xml/node_path.h"
#include "xpath/query_call.h"

namespace vardex {

namespace {

enum Column { path_column, name_column, value_column, column_count };

bool has_attributes(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE && node->properties != nullptr;
}

// One row per attribute of every element of `nodes`.
size_t attribute_rows(const xmlNodeSet* nodes) {
  size_t rows = 0;
  const int count = nodes != nullptr ? nodes->nodeNr : 0;
  for (int i = 0; i < count; ++i) {
    if (!has_attributes(nodes->nodeTab[i])) continue;
    for (const xmlAttr* attribute = nodes->nodeTab[i]->properties; attribute != nullptr;
         attribute = attribute->next)
      ++rows;
  }
  return rows;
}

// Makes M_listAttr anew and fills it: the path of the element (as libxml2's
// xmlGetNodePath gives it), the attribute's local name and its value, for
// every attribute of every element of `nodes` (may be null), in node-set order
// and then stored order. Returns 0 or the code of the first failure, which
// leaves the wave with no rows.
int list_attributes(const xmlNodeSet* nodes) {
  TextWave wave;
  if (const int code = wave.make("M_listAttr", 0, 0)) return code;

  ListingRows rows(wave, column_count);
  rows.size_for(attribute_rows(nodes));
  NodePathBuilder paths(NodePathMode::libxml2);
  const int count = nodes != nullptr ? nodes->nodeNr : 0;
  for (int i = 0; i < count && rows.code() == 0; ++i) {
    const xmlNode* node = nodes->nodeTab[i];
    if (!has_attributes(node)) continue;
    // Every attribute row of one element shows the same path: built once, and
    // read from the builder, which keeps it until its next call.
    const auto path = paths.path(node);
    AttributeValues values(node);
    xml::String copy;
    for (const xmlAttr* attribute = node->properties; attribute != nullptr && rows.code() == 0;
         attribute = attribute->next) {
      rows.add_row();
      rows.put(path_column, path ? *path : std::string_view());
      rows.put(name_column, attribute->name);
      rows.put(value_column, values.of(attribute, copy));
    }
  }
  return rows.finish();
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLlistAttr(XMLlistAttrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const QuerySteps steps{nullptr,
                         [](xmlDoc*, xmlNodeSet* selection) { return list_attributes(selection); }};
  return run_query(p->fileID, xPath, namespaces, {}, steps);
}
