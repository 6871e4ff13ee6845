// The size of an XPath node set as the module counts it: libxml2 gives no set
// at all for an empty selection in some cases, and an int count.
#pragma once

#include <libxml/xpath.h>

#include <cstddef>

namespace vardex {

inline size_t node_count(const xmlNodeSet* nodes) {
  return nodes != nullptr && nodes->nodeNr > 0 ? static_cast<size_t>(nodes->nodeNr) : 0;
}

}  // namespace vardex
