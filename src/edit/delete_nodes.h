// The work of XMLdelNode on a selection.
#pragma once

#include <libxml/xpath.h>

namespace vardex {

// Removes every selected node with all it holds, and clears every entry of
// `nodes`. The document node itself is passed over (the registry keeps its
// document), and so is the declaration behind a namespace node: only the
// selection's copy of it is released. An ID value a freed attribute was
// registered for goes to the next attribute that holds it. Returns 0.
int delete_nodes(xmlDoc* doc, xmlNodeSet* nodes);

}  // namespace vardex
