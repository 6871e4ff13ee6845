// XMLlistAttr: the attributes of the nodes an XPath expression selects, in
// M_listAttr.
#include <libxml/xpath.h>

#include "host/XOP.h"
#include "host/handle_ptr.h"
#include "host/parameter_blocks.h"
#include "host/text_wave.h"
#include "listing/attribute_value.h"
#include "listing/listing_rows.h"
#include "xml/node_path.h"
#include "xpath/query_call.h"

namespace vardex {

namespace {

enum Column { path_column,
              name_column,
              value_column,
              column_count };

// Makes M_listAttr anew and fills it: the path of the element (as libxml2's
// xmlGetNodePath gives it), the attribute's local name and its value, for
// every attribute of every element of `nodes` (may be null), in node-set order
// and then stored order. Returns 0 or the code of the first host operation
// that failed; the rows written before it stay.
int list_attributes(const xmlNodeSet* nodes) {
  waveHndl wave = nullptr;
  if (const int code = make_text_wave(&wave, "M_listAttr", 0, 0)) return code;
  HandlePtr scratch;
  if (const int code = new_scratch_handle(scratch)) return code;

  ListingRows rows(wave, column_count, scratch.get());
  NodePathBuilder paths(NodePathMode::libxml2);
  const int count = nodes != nullptr ? nodes->nodeNr : 0;
  for (int i = 0; i < count; ++i) {
    const xmlNode* node = nodes->nodeTab[i];
    if (node->type != XML_ELEMENT_NODE || node->properties == nullptr) continue;
    // Every attribute row of one element shows the same path: built once.
    const xml::String path = paths.path_copy(node);
    AttributeValues values(node);
    xml::String copy;
    for (const xmlAttr* attribute = node->properties; attribute != nullptr;
         attribute = attribute->next) {
      rows.add_row();
      rows.put(path_column, path.get());
      rows.put(name_column, attribute->name);
      rows.put(value_column, values.of(attribute, copy));
      if (rows.code() != 0) return rows.code();
    }
  }
  return 0;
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
