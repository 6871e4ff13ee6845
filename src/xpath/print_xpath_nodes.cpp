/*
 * Joins the text content of a node set, in the set's own order, into one string with spaces
 * between and stores it in the caller's Handle; a null set gives an empty string.
 */
#include "xpath/print_xpath_nodes.h"

#include <new>
#include <string>

#include "xpath/node_content.h"

int print_xpath_nodes(const xmlNodeSet* nodes, Handle result) {
  std::string joined;
  try {
    const int count = nodes != nullptr ? nodes->nodeNr : 0;
    for (int position = 0; position < count; ++position) {
      const xml::String content = node_content(nodes->nodeTab[position]);
      if (content == nullptr) continue;
      if (position != 0) joined += ' ';
      joined.append(xml::chars(content.get()), static_cast<size_t>(xmlStrlen(content.get())));
    }
  } catch (const std::bad_alloc&) {
    return NOMEM;
  }
  return PutCStringInHandle(joined.c_str(), result);
}
