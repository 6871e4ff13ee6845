#include "edit/delete_nodes.h"

#include "edit/id_table.h"
#include "edit/namespace_copies.h"

namespace vardex {

int delete_nodes(xmlDoc* doc, xmlNodeSet* nodes) {
  if (nodes == nullptr || nodes->nodeNr == 0) return 0;
  release_namespace_copies(nodes);
  // Every node is detached before any is freed: a node freed with an ancestor
  // could otherwise still be listed, whatever order the selection has. Each
  // detached node then heads a tree of its own, freed once.
  for (int i = nodes->nodeNr - 1; i >= 0; --i) {
    xmlNode*& entry = nodes->nodeTab[i];
    if (entry == nullptr) continue;
    if (entry->type == XML_DOCUMENT_NODE || entry->type == XML_HTML_DOCUMENT_NODE) {
      entry = nullptr;
      continue;
    }
    xmlUnlinkNode(entry);
  }
  GivenUpIds givenUp(doc);
  for (int i = nodes->nodeNr - 1; i >= 0; --i) {
    xmlNode*& entry = nodes->nodeTab[i];
    if (entry == nullptr) continue;
    givenUp.note_freed(entry);
    xmlFreeNode(entry);
    entry = nullptr;
  }
  return 0;
}

}  // namespace vardex
