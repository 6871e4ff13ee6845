// The order in which an edit that frees what it replaces takes its selection.
// libxml2 (2.9.14 and 2.15.4 alike) compares a namespace node as after
// anything on either side, so a node set holding one is not in document
// order, and a walk that relies on that order can free a node before its turn
// comes. This order is the module's own.
#pragma once

#include <libxml/xpath.h>

#include <vector>

namespace vardex {

// The selected nodes other than namespace nodes, each after every selected
// node inside it: deeper nodes first (an attribute lies one level below its
// element), and among nodes of one depth the later entry first. For a
// selection in document order that is the order of a walk from its last
// entry. Entries are left as they are.
std::vector<xmlNode*> deepest_first(const xmlNodeSet* nodes);

}  // namespace vardex
