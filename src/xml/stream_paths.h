// Node paths of the elements of a document read as a stream, and of their
// attributes, byte for byte those NodePathBuilder gives for the same nodes of
// the parsed tree, without the tree: only the open elements are known.
//
// A position step depends on the siblings after a node as well: the first of
// several like siblings is /a/b[1], the only one /a/b. A first sibling is
// written as the only one, and when a like sibling follows, the rows already
// written for it and its descendants are corrected: each open element keeps,
// per class of like children, how many have passed and where the first one's
// rows lie. The cost is one correction per first sibling of several, over
// the rows of its subtree.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "xml/node_path.h"

namespace vardex {

// Rows [firstRow, endRow) of a listing take "[1]" at byte `offset` of their
// path: the end of the step of the element that turned out to be the first of
// several.
struct PathCorrection {
  size_t firstRow;
  size_t endRow;
  size_t offset;
};

class StreamPaths {
 public:
  explicit StreamPaths(NodePathMode mode);

  // `element`, the reader's node for an element start (name and namespace
  // set), is the next child of the element opened last and not yet closed
  // (the document before the root). `rows` is the count of rows written
  // before its own. Gives the corrections of earlier siblings' rows (two at
  // most: this element may be the second of its own class and the second
  // element after a first in a default namespace), valid until the next call.
  const std::vector<PathCorrection>& open(const xmlNode* element, size_t rows);
  // The element opened last ends; `rows` rows are written by now.
  void close(size_t rows);

  // The whole path of the element opened last (NodePathMode's listing cuts
  // are made by listing_length).
  std::string_view path() const { return chain_; }
  // The path of `attribute`, an attribute of the element opened last.
  const std::string& attribute_path(const xmlNode* attribute);

 private:
  struct ClassState {
    size_t count = 0;      // like siblings passed
    bool pending = false;  // the first one is written without its [1]
    size_t firstRow = 0, endRow = 0, offset = 0;
  };
  struct Level {
    size_t end = 0;       // where its step ends in chain_
    ClassState elements;  // every element child
    std::unordered_map<std::string, ClassState> named;
    ClassState* firstOf = nullptr;  // the class in its parent it is the pending first of
  };

  NodePathMode mode_;
  // levels_[0]: the document. A deque, so that the classes a level points
  // into stay in place as deeper levels are added.
  std::deque<Level> levels_;
  size_t depth_ = 0;  // open levels, the document included
  std::string chain_;
  std::string key_;
  std::string attribute_;
  std::vector<PathCorrection> corrections_;
};

// How much of the whole path `path` of an element the listings show: they cut
// a path only where one of its steps is long (xml/node_path.h).
size_t listing_length(std::string_view path);

}  // namespace vardex
