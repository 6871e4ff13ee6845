/*
 * Joins the whole text in a string before touching the handle, so running out of memory on the way
 * leaves `result` as it was.
 */
#include "xpath/joined_text.h"

#include <new>
#include <string>

#include "xpath/node_content.h"

namespace vardex {

int store_joined_text(const xmlNodeSet* nodes, Handle result) {
  std::string joined;
  try {
    const int count = nodes != nullptr ? nodes->nodeNr : 0;
    for (int position = 0; position < count; ++position) {
      const NodeContent content(nodes->nodeTab[position]);
      if (!content.present()) continue;
      // Position decides, not what is joined so far: no content, then "b", gives " b".
      if (position != 0) joined += ' ';
      joined.append(content.text());
    }
  } catch (const std::bad_alloc&) {
    return NOMEM;
  }
  return PutCStringInHandle(joined.c_str(), result);
}

}  // namespace vardex
