// The path builder gives the text the step-by-step function gives (the
// reference in tests/support/reference_node_path.h), without its cost:
// the path of the last parent stays ready, so a sibling costs its own step
// only, and positions are counted once per parent.
//
// Nodes asked in document order (as XPath gives them) are counted on the way:
// every parent on the chain keeps running counts of the children passed, per
// class of like siblings, so a node's position follows from its previous
// sibling's by walking the siblings between them. Whether a first sibling has
// a like one after it is found by a short look ahead, or by counting the
// whole class once. The first node that is not after the one asked before it
// turns the builder to counting each parent's children in one pass and
// keeping every child's position, which serves any order.
//
// The listings' cuts need no buffers: every step of the step-by-step
// algorithm puts its step in front of the path so far and keeps the first
// capacity - 1 bytes, so its result is always a prefix of all steps joined.
// Only the length of that prefix is worked out, by replaying the room check
// and the cut on lengths.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xml/node_path.h"
#include "xml/node_path_step.h"
#include "xml/pointer_table.h"
#include "xml/worker_ranges.h"

namespace vardex {

using namespace node_path;

namespace {

// A step can be cut only when it is longer than the room that the room check
// leaves beyond the path so far.
constexpr size_t shortest_step_that_may_be_cut = room_per_step;

// How far a first sibling looks ahead for a like one before its whole class
// is counted.
constexpr int look_ahead = 16;

// One class of siblings that are like each other. Texts and CDATA sections,
// comments and (for an element in a default namespace) all elements have a
// class of their own; elements and processing instructions are classed by
// name and namespace prefix.
enum FixedClass : int { texts, comments, all_elements, first_named_class };

struct ClassKey {
  xmlElementType kind;
  const xmlChar* name;
  bool hasNamespace;
  const xmlChar* prefix;
};

struct ClassKeyHash {
  size_t operator()(const ClassKey& key) const {
    const auto text = [](const xmlChar* bytes) {
      return bytes != nullptr ? std::string_view(xml::chars(bytes)) : std::string_view();
    };
    const std::hash<std::string_view> hash;
    return hash(text(key.name)) * 31 + hash(text(key.prefix)) * 7 + key.kind * 2 + key.hasNamespace;
  }
};

struct ClassKeyEqual {
  bool operator()(const ClassKey& a, const ClassKey& b) const {
    return a.kind == b.kind && a.hasNamespace == b.hasNamespace && xmlStrEqual(a.name, b.name) &&
           xmlStrEqual(a.prefix, b.prefix);
  }
};

ClassKey class_key(const xmlNode* node) {
  if (node->type == XML_PI_NODE) return {XML_PI_NODE, node->name, false, nullptr};
  if (node->ns == nullptr) return {XML_ELEMENT_NODE, node->name, false, nullptr};
  return {XML_ELEMENT_NODE, node->name, true, node->ns->prefix};
}

// The classes of like siblings met under one parent, numbered from
// first_named_class on. Parsed documents share one copy of each name, so runs
// of like siblings are recognised by address without hashing their names; a
// handful of classes are searched in a list, more through a hash map.
class ClassTable {
 public:
  void clear() {
    lastNamed_ = nullptr;
    few_.clear();
    many_.clear();
  }

  int of(const xmlNode* node) {
    if (lastNamed_ != nullptr && lastNamed_->type == node->type && lastNamed_->name == node->name &&
        lastNamed_->ns == node->ns) {
      return lastClass_;
    }
    const ClassKey key = class_key(node);
    lastNamed_ = node;
    lastClass_ = find_or_add(key);
    return lastClass_;
  }

 private:
  static constexpr size_t kListed = 8;

  int find_or_add(const ClassKey& key) {
    const int next = first_named_class + static_cast<int>(few_.size() + many_.size());
    if (many_.empty()) {
      for (const auto& [known, index] : few_) {
        if (ClassKeyEqual()(known, key)) return index;
      }
      if (few_.size() < kListed) {
        few_.emplace_back(key, next);
        return next;
      }
      for (const auto& [known, index] : few_) many_.emplace(known, index);
      few_.clear();
    }
    return many_.try_emplace(key, next).first->second;
  }

  const xmlNode* lastNamed_ = nullptr;
  int lastClass_ = 0;
  std::vector<std::pair<ClassKey, int>> few_;
  std::unordered_map<ClassKey, int, ClassKeyHash, ClassKeyEqual> many_;
};

// The class whose count gives `node` its position; -1 for a kind that takes
// none. An element in a default namespace is like every element sibling.
int like_class(const xmlNode* node, ClassTable& classes) {
  switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: return texts;
    case XML_COMMENT_NODE: return comments;
    case XML_ELEMENT_NODE:
      if (node->ns != nullptr && node->ns->prefix == nullptr) return all_elements;
      return classes.of(node);
    case XML_PI_NODE: return classes.of(node);
    default: return -1;
  }
}

// Counts `node` into `sizes`: into its own class, and every element into
// all_elements as well.
void count_into(std::vector<int>& sizes, const xmlNode* node, ClassTable& classes) {
  const int likeClass = like_class(node, classes);
  if (likeClass < 0) return;
  if (static_cast<size_t>(likeClass) >= sizes.size()) sizes.resize(likeClass + 1, 0);
  if (node->type == XML_ELEMENT_NODE && likeClass != all_elements) ++sizes[all_elements];
  ++sizes[likeClass];
}

int position_from(int likeBefore, bool likeAfter) {
  return likeBefore > 0 ? likeBefore + 1 : likeAfter ? 1 : 0;
}

}  // namespace

struct NodePathStart::Level {
  const xmlNode* parent = nullptr;
  const xmlNode* child = nullptr;
  // Per class, what count_into counted of the parent's children before the
  // child; the named classes known by a node of each, since every walk
  // numbers them in the order it meets them.
  std::vector<int> sizes;
  std::vector<const xmlNode*> named;  // from first_named_class on
};

namespace {

using Level = NodePathStart::Level;

// Counts the siblings [from, to) into `level`, in a class table of its own;
// false when `to` does not follow `from`.
bool count_span(const xmlNode* from, const xmlNode* to, Level& level) {
  ClassTable classes;
  level.sizes.assign(first_named_class, 0);
  level.named.clear();
  for (const xmlNode* child = from; child != to; child = child->next) {
    if (child == nullptr) return false;
    const int likeClass = like_class(child, classes);
    count_into(level.sizes, child, classes);
    if (likeClass >= first_named_class &&
        level.named.size() <= static_cast<size_t>(likeClass - first_named_class)) {
      level.named.push_back(child);
    }
  }
  return true;
}

// `earlier`'s counts, then those of `span`, which follows it under the same
// parent: each named class matched by a node of it.
Level joined(const Level& earlier, const Level& span) {
  Level level{span.parent, span.child, std::vector<int>(first_named_class, 0), {}};
  ClassTable classes;
  for (const Level* part : {&earlier, &span}) {
    for (size_t i = 0; i < part->sizes.size(); ++i) {
      size_t at = i;
      if (i >= first_named_class) {
        const xmlNode* node = part->named[i - first_named_class];
        at = static_cast<size_t>(classes.of(node));
        if (level.named.size() <= at - first_named_class) level.named.push_back(node);
      }
      if (at >= level.sizes.size()) level.sizes.resize(at + 1, 0);
      level.sizes[at] += part->sizes[i];
    }
  }
  return level;
}

// The (parent, child) steps that take a position on the way from `node` up
// to the document, as the builder's chain meets them; none for a node whose
// path takes no walk.
std::vector<std::pair<const xmlNode*, const xmlNode*>> steps_up(const xmlNode* node) {
  std::vector<std::pair<const xmlNode*, const xmlNode*>> steps;
  if (node == nullptr || is_namespace(node) || is_document(node)) return steps;
  for (const xmlNode* at = node; at != nullptr && !is_document(at); at = walk_next(at)) {
    if (takes_position(at) && at->parent != nullptr) steps.emplace_back(at->parent, at);
  }
  return steps;
}

// The running counts of one parent's children, for nodes asked in document
// order.
class SiblingCount {
 public:
  void start(const xmlNode* parent) {
    parent_ = parent;
    next_ = parent->children;
    last_ = nullptr;
    passed_.assign(first_named_class, 0);
    totals_.clear();
    classes_.clear();
  }

  const xmlNode* parent() const { return parent_; }

  // Just after start(): the children before `level`'s child as counted.
  void seed(const Level& level) {
    next_ = level.child;
    for (size_t i = 0; i < level.sizes.size(); ++i) {
      const size_t at =
          i < first_named_class
              ? i
              : static_cast<size_t>(like_class(level.named[i - first_named_class], classes_));
      if (at >= passed_.size()) passed_.resize(at + 1, 0);
      passed_[at] = level.sizes[i];
    }
  }

  // The position of `node`, a child of the parent, when it is the child asked
  // last or comes after it; nothing otherwise. `strictlyAfter` refuses the
  // child asked last.
  std::optional<int> position(const xmlNode* node, bool strictlyAfter) {
    if (node == last_) {
      if (strictlyAfter) return std::nullopt;
      return lastPosition_;
    }
    for (const xmlNode* child = next_; child != nullptr; child = child->next) {
      if (child != node) {
        count_into(passed_, child, classes_);
        continue;
      }
      const int likeClass = like_class(node, classes_);
      if (static_cast<size_t>(likeClass) >= passed_.size()) passed_.resize(likeClass + 1, 0);
      const int before = passed_[likeClass];
      lastPosition_ = position_from(before, before == 0 && like_follows(node, likeClass));
      count_into(passed_, node, classes_);
      next_ = node->next;
      last_ = node;
      return lastPosition_;
    }
    next_ = nullptr;
    return std::nullopt;
  }

 private:
  bool like_follows(const xmlNode* node, int likeClass) {
    if (totals_.empty()) {
      int looked = 0;
      for (const xmlNode* sibling = node->next; sibling != nullptr; sibling = sibling->next) {
        if (is_like(node, sibling)) return true;
        if (++looked == look_ahead) break;
      }
      if (looked < look_ahead) return false;
      totals_.assign(first_named_class, 0);
      for (const xmlNode* child = parent_->children; child != nullptr; child = child->next)
        count_into(totals_, child, classes_);
    }
    return static_cast<size_t>(likeClass) < totals_.size() && totals_[likeClass] > 1;
  }

  const xmlNode* parent_ = nullptr;
  const xmlNode* next_ = nullptr;  // the first child not yet counted
  const xmlNode* last_ = nullptr;  // the child asked last
  int lastPosition_ = 0;
  std::vector<int> passed_;  // per class: the children counted so far
  std::vector<int> totals_;  // per class: all children, once counted
  ClassTable classes_;
};

void append_position(std::string& out, int position) {
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, position);
  out += '[';
  out.append(digits, written.ptr);
  out += ']';
}

}  // namespace

struct NodePathBuilder::State {
  explicit State(NodePathMode mode) : mode(mode) {}

  NodePathMode mode;

  // Counting in document order: linkCounts[i] for the children of chain[i],
  // topCount for those of the node above the chain (the document).
  // leftSubtree: the chain has dropped links since the last position asked.
  bool inDocumentOrder = true;
  std::vector<SiblingCount> linkCounts;
  SiblingCount topCount;
  bool leftSubtree = false;

  // Once out of document order: the position of every child of every parent
  // counted so far (0: none).
  PointerTable<int> positions;
  PointerTable<bool> countedParents;
  ClassTable tableClasses;

  // The walk from the last parent up to the top: the steps joined top-down in
  // chainText, each link ending where its own step ends.
  struct Link {
    const xmlNode* node;
    size_t end;
    bool mayBeCut;  // this step or one above it is long enough to be cut
    bool unruled;   // this node or one above it has no step rule of its own
  };
  std::vector<Link> chain;
  std::string chainText;
  std::unordered_map<const xmlNode*, size_t> linkOf;
  bool chainReachesDocument = false;

  // The counts a start gave, each used once, when its parent's count starts.
  std::vector<Level> seeds;

  // Scratch reused between calls.
  struct Counted {
    const xmlNode* node;
    int likeClass;
    int before;
  };
  std::vector<Counted> counted;
  std::vector<int> classSizes;
  std::vector<const xmlNode*> pending;
  std::string ownStep;
  std::string out;

  void start_count(SiblingCount& count, const xmlNode* parent);
  void count_positions(const xmlNode* parent);
  int position(const xmlNode* node);
  void append_step(std::string& text, const xmlNode* node);
  void bring_chain_to(const xmlNode* parent);
  void push_link(const xmlNode* node);
  size_t cut_length(bool documentStep) const;
  std::optional<std::string_view> path(const xmlNode* node);
};

void NodePathBuilder::State::start_count(SiblingCount& count, const xmlNode* parent) {
  count.start(parent);
  for (auto seed = seeds.begin(); seed != seeds.end(); ++seed) {
    if (seed->parent != parent) continue;
    count.seed(*seed);
    seeds.erase(seed);
    return;
  }
}

void NodePathBuilder::State::count_positions(const xmlNode* parent) {
  counted.clear();
  classSizes.assign(first_named_class, 0);
  tableClasses.clear();
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    const int likeClass = like_class(child, tableClasses);
    if (likeClass < 0) continue;
    if (static_cast<size_t>(likeClass) >= classSizes.size()) classSizes.resize(likeClass + 1, 0);
    counted.push_back({child, likeClass, classSizes[likeClass]});
    count_into(classSizes, child, tableClasses);
  }

  positions.reserve(positions.size() + counted.size());
  for (const Counted& entry : counted) {
    positions.insert(entry.node, position_from(entry.before, classSizes[entry.likeClass] > 1));
  }
  countedParents.insert(parent, true);
}

int NodePathBuilder::State::position(const xmlNode* node) {
  const bool strictlyAfter = leftSubtree;
  leftSubtree = false;
  if (!takes_position(node)) return 0;
  const xmlNode* parent = node->parent;
  if (parent == nullptr) return direct_position(node);
  if (inDocumentOrder) {
    // The chain ends at the node's parent, or is empty below the document.
    SiblingCount& count = chain.empty() ? topCount : linkCounts[chain.size() - 1];
    if (count.parent() != parent) start_count(count, parent);
    if (const std::optional<int> known = count.position(node, strictlyAfter)) return *known;
    inDocumentOrder = false;
  }
  if (countedParents.find(parent) == nullptr) count_positions(parent);
  if (const int* known = positions.find(node)) return *known;
  return direct_position(node);  // a node missing from its parent's child list
}

void NodePathBuilder::State::append_step(std::string& text, const xmlNode* node) {
  append_step_name(text, node, mode == NodePathMode::listing);
  if (const int index = position(node); index > 0) append_position(text, index);
}

void NodePathBuilder::State::push_link(const xmlNode* node) {
  const size_t start = chainText.size();
  append_step(chainText, node);
  const bool mayBeCut = chainText.size() - start >= shortest_step_that_may_be_cut ||
                        (!chain.empty() && chain.back().mayBeCut);
  const bool unruled = !has_step_rule(node) || (!chain.empty() && chain.back().unruled);
  linkOf[node] = chain.size();
  chain.push_back({node, chainText.size(), mayBeCut, unruled});
  if (linkCounts.size() < chain.size()) linkCounts.resize(chain.size());
  start_count(linkCounts[chain.size() - 1], node);
}

void NodePathBuilder::State::bring_chain_to(const xmlNode* parent) {
  pending.clear();
  const xmlNode* at = parent;
  size_t kept = 0;
  bool joined = false;
  while (at != nullptr && !is_document(at)) {
    if (!chain.empty() && chain.back().node == at) {
      kept = chain.size();
      joined = true;
      break;
    }
    if (const auto link = linkOf.find(at); link != linkOf.end()) {
      kept = link->second + 1;
      joined = true;
      break;
    }
    pending.push_back(at);
    at = walk_next(at);
  }
  if (!joined) chainReachesDocument = at != nullptr;

  for (size_t i = kept; i < chain.size(); ++i) linkOf.erase(chain[i].node);
  // In document order the next node lies after every node below the kept
  // links, so it may not be the one the kept chain asked last.
  leftSubtree = kept < chain.size();
  chain.resize(kept);
  chainText.resize(kept > 0 ? chain.back().end : 0);
  for (auto node = pending.rbegin(); node != pending.rend(); ++node) push_link(*node);
}

size_t NodePathBuilder::State::cut_length(bool documentStep) const {
  ClassicCut cut;
  cut.put_in_front(ownStep.size());
  for (size_t i = chain.size(); i-- > 0;)
    cut.put_in_front(chain[i].end - (i > 0 ? chain[i - 1].end : 0));
  if (documentStep) cut.put_in_front(1);
  return cut.length();
}

std::optional<std::string_view> NodePathBuilder::State::path(const xmlNode* node) {
  if (node == nullptr) return std::nullopt;
  if (is_namespace(node)) {
    if (mode == NodePathMode::libxml2) return std::nullopt;
    out.assign("?");
    return std::string_view(out);
  }
  if (is_document(node)) {
    out.assign("/");
    return std::string_view(out);
  }

  bring_chain_to(walk_next(node));
  if (mode == NodePathMode::libxml2 &&
      (!has_step_rule(node) || (!chain.empty() && chain.back().unruled))) {
    return std::nullopt;
  }
  ownStep.clear();
  append_step(ownStep, node);

  // The document adds "/" only in front of a path that does not start with it
  // (one whose top step is "?").
  const char first = chain.empty() ? ownStep[0] : chainText[0];
  const bool documentStep = chainReachesDocument && first != '/';
  out.clear();
  if (documentStep) out += '/';
  out += chainText;
  out += ownStep;
  const bool mayBeCut =
      ownStep.size() >= shortest_step_that_may_be_cut || (!chain.empty() && chain.back().mayBeCut);
  if (mayBeCut && mode == NodePathMode::listing) out.resize(cut_length(documentStep));
  return std::string_view(out);
}

NodePathBuilder::NodePathBuilder(NodePathMode mode) : state_(std::make_unique<State>(mode)) {}
NodePathBuilder::~NodePathBuilder() = default;

std::optional<std::string_view> NodePathBuilder::path(const xmlNode* node) {
  return state_->path(node);
}

void NodePathBuilder::start_at(const NodePathStart& start) { state_->seeds = start.levels_; }

NodePathStart::NodePathStart() = default;
NodePathStart::~NodePathStart() = default;
NodePathStart::NodePathStart(NodePathStart&&) noexcept = default;
NodePathStart& NodePathStart::operator=(NodePathStart&&) noexcept = default;

std::vector<NodePathStart> node_path_starts(const std::vector<const xmlNode*>& firsts) {
  // Each first node's steps counted from the one before it where they share
  // a parent (its child there counted too), otherwise from the parent's
  // first child: `fromEarlier` says which.
  std::vector<NodePathStart> starts(firsts.size());
  std::vector<std::vector<bool>> fromEarlier(firsts.size());
  run_on_workers(firsts.size(), [&](size_t r) {
    const auto earlier = r > 0 ? steps_up(firsts[r - 1]) : decltype(steps_up(nullptr))();
    for (const auto& [parent, child] : steps_up(firsts[r])) {
      Level level{parent, child, {}, {}};
      const xmlNode* from = parent->children;
      bool joins = false;
      for (const auto& [earlierParent, earlierChild] : earlier) {
        if (earlierParent != parent) continue;
        from = earlierChild;
        joins = true;
      }
      if (!count_span(from, child, level)) {  // not in document order after all
        joins = false;
        count_span(parent->children, child, level);
      }
      starts[r].levels_.push_back(std::move(level));
      fromEarlier[r].push_back(joins);
    }
  });
  for (size_t r = 1; r < starts.size(); ++r) {
    for (size_t i = 0; i < starts[r].levels_.size(); ++i) {
      if (!fromEarlier[r][i]) continue;
      Level& level = starts[r].levels_[i];
      for (const Level& earlier : starts[r - 1].levels_) {
        if (earlier.parent != level.parent) continue;
        level = joined(earlier, level);
        break;
      }
    }
  }
  return starts;
}

}  // namespace vardex
