// libxml2 hands every namespace node of a selection out as a copy that the
// XPath result owns and that points back at its element; freeing the result
// reads that element. An edit that may free elements first releases the
// copies and clears their entries, so freeing the result reads no freed node.
#pragma once

#include <libxml/xpath.h>

namespace vardex {

void release_namespace_copies(xmlNodeSet* nodes);

}  // namespace vardex
