// Node paths: the text naming a node by one step per node from the document
// down to it, e.g. /catalog/book[2]/@id.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "xml/xml_ptr.h"

namespace vardex {

enum class NodePathMode {
  // The listings' paths, as the step-by-step function with 500-byte buffers
  // gives them (kept as the reference in tests/support/reference_node_path.h):
  // a name put together in the name buffer keeps at most 98 bytes, a long
  // path is cut, and a node of a kind without a step rule gives the step "?".
  listing,
  // Byte for byte what libxml2's xmlGetNodePath gives (2.13 and later): no
  // path when the walk meets a node of a kind without a step rule (a
  // namespace node, a DTD or anything in or below one, an entity reference, a
  // fragment, ...), and otherwise the text of listing mode without its cuts:
  // libxml2 no longer bounds names to 98 bytes or paths to its buffers.
  libxml2,
};

// Paths for many nodes of one document, as the step-by-step function (or
// libxml2's xmlGetNodePath) gives them, text (and the listings' cuts)
// included, at linear cost: the sibling positions of a parent are counted once, in one
// pass over its children, and the path of the last parent is kept, so the
// paths of n siblings cost O(n) in all, in whatever order they are asked for.
//
// Lifetime: the builder remembers nodes by address, so the document must stay
// unchanged (no node added, removed or renamed) while a builder is used on it;
// make one builder per listing call.
// Where a builder for one range of a selection in document order starts: the
// counts of the like siblings before the range's first node and before each
// of its ancestors, as a builder asked every node before it would hold them.
// Builders on several threads can so each take a range of one selection
// without any of them walking all the siblings before its range.
class NodePathStart {
 public:
  NodePathStart();
  ~NodePathStart();
  NodePathStart(NodePathStart&&) noexcept;
  NodePathStart& operator=(NodePathStart&&) noexcept;

  struct Level;  // one ancestor step: its parent, itself, the counts before it

 private:
  friend class NodePathBuilder;
  friend std::vector<NodePathStart> node_path_starts(const std::vector<const xmlNode*>& firsts);
  std::vector<Level> levels_;
};

// The starts of the ranges whose first nodes are `firsts`, nodes of one
// document in document order: each found from the one before it by walking
// only the siblings between the two (the first from its parents' first
// children), those walks on a worker each (xml/worker_ranges.h). Linear in
// the siblings walked, which a single builder would walk too.
std::vector<NodePathStart> node_path_starts(const std::vector<const xmlNode*>& firsts);

class NodePathBuilder {
 public:
  explicit NodePathBuilder(NodePathMode mode);
  ~NodePathBuilder();
  NodePathBuilder(const NodePathBuilder&) = delete;
  NodePathBuilder& operator=(const NodePathBuilder&) = delete;

  // The path of `node`, or nullopt when there is none (a null node; in
  // libxml2 mode, a walk that meets a kind without a step rule). The text is NUL-terminated right
  // after the view and owned by the builder: it stays valid until the next call.
  std::optional<std::string_view> path(const xmlNode* node);

  // Before the first path is asked: the builder is to be asked its start's
  // node first, then nodes after it, and gives them the paths a builder asked
  // every node of the selection before them would give.
  void start_at(const NodePathStart& start);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace vardex
