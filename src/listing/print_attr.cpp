/*
 * Makes the attribute wave, then goes through a node set and writes a row for each attribute of
 * its elements. The path is built once per element and the value looked up per attribute. A
 * failure ends both loops with its code.
 */
#include "listing/print_attr.h"

#include "host/XOP.h"
#include "host/handle_ptr.h"
#include "host/text_wave.h"
#include "listing/attribute_value.h"
#include "listing/listing_rows.h"
#include "xml/node_path.h"

namespace {

enum Column { path_column, name_column, value_column, column_count };

}  // namespace

int print_attr(const xmlNodeSet* nodes) {
  waveHndl wave = nullptr;
  if (const int code = make_text_wave(&wave, "M_listAttr", 0, 0)) return code;
  HandlePtr scratch;
  // The wave exists by now, so a failure here leaves it made but without rows.
  if (const int code = new_scratch_handle(scratch, NoScratchHandle::out_of_memory)) return code;

  ListingRows rows(wave, column_count, scratch.get());
  NodePathBuilder paths(NodePathMode::libxml2);
  const int count = nodes != nullptr ? nodes->nodeNr : 0;
  for (int i = 0; i < count; ++i) {
    const xmlNode* node = nodes->nodeTab[i];
    // The type is tested first because a node set can also hold records without a properties
    // field, such as xmlNs.
    if (node->type != XML_ELEMENT_NODE || node->properties == nullptr) continue;
    // Every attribute row of one element shows the same path: built once.
    const xml::String path = paths.path_copy(node);
    AttributeValues values(node);
    for (const xmlAttr* attribute = node->properties; attribute != nullptr;
         attribute = attribute->next) {
      rows.add_row();
      rows.put(path_column, path.get());
      rows.put(name_column, attribute->name);
      rows.put(value_column, values.of(attribute).get());
      if (rows.code() != 0) return rows.code();
    }
  }
  return 0;
}
