// The element listing's walk: every element reached through elements, each
// before its descendants, siblings in order. It follows the tree's own parent
// links instead of recursing, so a document of any depth (XMLaddNode builds
// them deeper than the parser allows) walks in constant stack.
#pragma once

#include <libxml/tree.h>

#include <cstddef>

namespace vardex {

// Calls `visit` on `first`, on its following siblings and on their element
// descendants, in document order; nodes of other kinds are passed over with
// everything below them. The first non-zero code `visit` returns ends the
// whole walk and is returned; otherwise 0.
template <typename Visit>
int walk_elements(const xmlNode* first, Visit&& visit) {
  const xmlNode* node = first;
  size_t depth = 0;  // levels below the chain of `first`
  while (node != nullptr) {
    if (node->type == XML_ELEMENT_NODE) {
      if (const int code = visit(node)) return code;
      if (node->children != nullptr) {
        node = node->children;
        ++depth;
        continue;
      }
    }
    while (node->next == nullptr) {
      if (depth == 0) return 0;
      node = node->parent;
      --depth;
    }
    node = node->next;
  }
  return 0;
}

// Calls `visit` on the `count` elements from `element` on, in document order
// as a walk from the root meets them: `element`, its descendants, then what
// follows it, climbing out of its ancestors as needed. A worker so walks its
// own range of the listing's elements. Returns as walk_elements does.
template <typename Visit>
int walk_elements_from(const xmlNode* element, size_t count, Visit&& visit) {
  const xmlNode* node = element;
  while (node != nullptr && count > 0) {
    if (node->type == XML_ELEMENT_NODE) {
      if (const int code = visit(node)) return code;
      if (--count == 0) return 0;
      if (node->children != nullptr) {
        node = node->children;
        continue;
      }
    }
    while (node->next == nullptr) {
      node = node->parent;
      if (node == nullptr) return 0;
    }
    node = node->next;
  }
  return 0;
}

}  // namespace vardex
