// The attribute listing's table: one row per attribute of the elements of a
// node set, in M_listAttr.
#pragma once

#include <libxml/xpath.h>

// Makes M_listAttr anew and fills it: the path of the element (as libxml2's
// xmlGetNodePath gives it), the attribute's local name and its value, for
// every attribute of every element of `nodes` (may be null), in node-set order
// and then stored order. Returns 0 or the code of the first host operation
// that failed; the rows written before it stay.
int print_attr(const xmlNodeSet* nodes);
