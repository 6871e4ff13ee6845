/*
 * Ranks the selected nodes by how many ancestors each has and returns them deepest first, reading
 * the node set without changing it.
 */
#include "edit/deepest_first.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vardex {

namespace {

// A climb of at most kDeepestLevel levels: no deeper document opens, and
// XMLaddNode builds none.
size_t depth_of(const xmlNode* node) {
  size_t depth = 0;
  for (const xmlNode* up = node->parent; up != nullptr; up = up->parent) ++depth;
  return depth;
}

}  // namespace

std::vector<xmlNode*> deepest_first(const xmlNodeSet* nodes) {
  if (nodes == nullptr) return {};
  std::vector<std::pair<size_t, xmlNode*>> ranked;
  ranked.reserve(static_cast<size_t>(nodes->nodeNr));
  // Walking backwards lets the stable sort keep later entries first within a depth: A, B, C at
  // depths 3, 4, 3 come out B, C, A.
  for (int i = nodes->nodeNr - 1; i >= 0; --i) {
    xmlNode* node = nodes->nodeTab[i];
    // A namespace entry is really an xmlNs, with no parent for depth_of to climb.
    if (node != nullptr && node->type != XML_NAMESPACE_DECL)
      ranked.emplace_back(depth_of(node), node);
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<xmlNode*> order;
  order.reserve(ranked.size());
  for (const auto& entry : ranked) order.push_back(entry.second);
  return order;
}

}  // namespace vardex
