// The joined text of a node set, as XMLstrFmXPath hands it back.
#pragma once

#include <libxml/xpath.h>

#include "host/XOP.h"

namespace vardex {

// Stores in `result` the contents of the nodes of `nodes` (which may be null),
// in node-set order. Every node after position 0 is preceded by one space when
// it gives content at all, whether or not anything stands before it; a node
// that gives no content adds nothing. Returns 0, or the host's code (1 when
// memory runs out).
int store_joined_text(const xmlNodeSet* nodes, Handle result);

}  // namespace vardex
