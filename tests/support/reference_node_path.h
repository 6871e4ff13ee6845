// The node path built step by step, as the listings' paths were first built:
// the reference that the module's NodePathBuilder is checked against (by the
// suites and the node path fuzz target). No function of the module calls it:
// its cost grows with the square of a listing's siblings.
#pragma once

#include <libxml/tree.h>

namespace vardex_test {

// The path of `node` built step by step with the 500-byte buffers, owned by
// the caller (release with xmlFree). A node of a kind without a step rule of
// its own (namespace, DTD, declaration, entity reference, fragment, ...) gives
// the step "?"; a namespace node ends the walk, the others go on to their
// parent, so a DTD node gives "/?". Null when `node` is null or memory runs
// out. Each call counts the siblings of every node on the way anew.
xmlChar* VornxmlGetNodePath(const xmlNode* node);

}  // namespace vardex_test
