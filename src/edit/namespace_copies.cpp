/*
 * Frees the namespace copies a selection owns and nulls their slots; other entries keep their
 * places.
 */
#include "edit/namespace_copies.h"

#include <libxml/xpathInternals.h>

namespace vardex {

void release_namespace_copies(xmlNodeSet* nodes) {
  if (nodes == nullptr) return;
  for (int i = 0; i < nodes->nodeNr; ++i) {
    // A reference, so the null lands in the set itself.
    xmlNode*& entry = nodes->nodeTab[i];
    if (entry != nullptr && entry->type == XML_NAMESPACE_DECL) {
      // Releases exactly what xmlXPathFreeObject would have released.
      xmlXPathNodeSetFreeNs(reinterpret_cast<xmlNs*>(entry));
      entry = nullptr;
    }
  }
}

}  // namespace vardex
