/*
 * Walks the elements from a starting node and turns each into one table row, with all its
 * attributes joined into a single cell. The row writer, path builder and scratch handle are shared
 * by the whole walk, and the code of the attributes cell, written last, is what the walk gets back
 * for each element.
 */
#include "listing/fill_element_names.h"

#include "host/handle_ptr.h"
#include "listing/attribute_value.h"
#include "xml/element_walk.h"
#include "listing/listing_rows.h"
#include "xml/node_path.h"

namespace {

enum Column { path_column, namespace_column, attributes_column, name_column, column_count };

int list_element(const xmlNode* element, ListingRows& rows, NodePathBuilder& paths) {
  const auto path = paths.path(element);
  rows.add_row();
  rows.put(path_column, path ? path->data() : "");
  rows.put(name_column, element->name);
  rows.put_namespace(namespace_column, element->ns);

  rows.start();
  AttributeValues values(element);
  // An element with x="1" and y="2" gives "x:1;y:2;". Namespace declarations are absent, since
  // libxml2 keeps them in nsDef.
  for (const xmlAttr* attribute = element->properties; attribute != nullptr;
       attribute = attribute->next) {
    rows.append(attribute->name);
    rows.append(':');
    rows.append(values.of(attribute).get());
    rows.append(';');
  }
  return rows.put_composed(attributes_column);
}

}  // namespace

int fill_element_names(const xmlNode* first, waveHndl wave) {
  HandlePtr scratch;
  if (const int code = new_scratch_handle(scratch, NoScratchHandle::memory_error)) return code;
  ListingRows rows(wave, column_count, scratch.get());
  NodePathBuilder paths(NodePathMode::listing);
  return walk_elements(first,
                       [&](const xmlNode* element) { return list_element(element, rows, paths); });
}
