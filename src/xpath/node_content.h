// The text a selected node contributes to a query result.
#pragma once

#include <libxml/tree.h>

#include <string_view>

#include "xml/xml_ptr.h"

namespace vardex {

// An attribute gives the content of its first child, which holds its value
// (none when it has no child); every other node gives libxml2's content of
// itself (xmlNodeGetContent), for an element all its descendant text joined.
//
// Where the tree holds that text in one piece (a text node, an attribute's
// value, an element with a single text child) it is borrowed rather than
// copied, since a query may read a million of them: the view lives as long as
// the node is unchanged. Otherwise libxml2's copy is kept here.
class NodeContent {
 public:
  explicit NodeContent(const xmlNode* node);
  NodeContent(const NodeContent&) = delete;
  NodeContent& operator=(const NodeContent&) = delete;

  bool present() const { return present_; }
  std::string_view text() const { return text_; }   // empty when not present
  bool copied() const { return copy_ != nullptr; }  // not borrowed from the tree

 private:
  void borrow(const xmlChar* content);
  void copy_of(const xmlNode* node);

  bool present_ = false;
  std::string_view text_;
  xml::String copy_;
};

}  // namespace vardex
