// The path builder gives the text VornxmlGetNodePath gives, without its cost:
// positions come from one counting pass over each parent's children, and the
// path of the last parent stays ready, so a sibling costs its own step only.
//
// The cuts need no buffers: every step of the step-by-step algorithm puts its
// step in front of the path so far and keeps the first capacity - 1 bytes, so
// its result is always a prefix of all steps joined. Only the length of that
// prefix is worked out, by replaying the room check and the cut on lengths.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "xml/node_path.h"
#include "xml/node_path_step.h"
#include "xml/pointer_table.h"

namespace vardex {

using namespace node_path;

namespace {

// A step can be cut only when it is longer than the room that the room check
// leaves beyond the path so far.
constexpr size_t shortest_step_that_may_be_cut = room_per_step;

// One class of siblings that are like each other. Texts and CDATA sections,
// comments and (for an element in a default namespace) all elements have a
// class of their own; elements and processing instructions are classed by
// name and namespace prefix.
enum FixedClass : int { texts,
                        comments,
                        all_elements,
                        first_named_class };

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

  // Position index of every child of every parent counted so far (0: none).
  PointerTable<int> positions;
  PointerTable<bool> countedParents;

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

  void count_positions(const xmlNode* parent);
  int position(const xmlNode* node);
  void append_step(std::string& text, const xmlNode* node);
  void bring_chain_to(const xmlNode* parent);
  void push_link(const xmlNode* node);
  size_t cut_length(bool documentStep) const;
  std::optional<std::string_view> path(const xmlNode* node);
};

void NodePathBuilder::State::count_positions(const xmlNode* parent) {
  counted.clear();
  classSizes.assign(first_named_class, 0);
  std::unordered_map<ClassKey, int, ClassKeyHash, ClassKeyEqual> namedClasses;
  // Parsed documents share one copy of each name, so runs of like siblings
  // are recognised by address without hashing their names.
  const xmlNode* lastNamed = nullptr;
  int lastNamedClass = 0;

  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    int likeClass;
    switch (child->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        likeClass = texts;
        break;
      case XML_COMMENT_NODE:
        likeClass = comments;
        break;
      case XML_ELEMENT_NODE:
      case XML_PI_NODE:
        if (child->type == XML_ELEMENT_NODE) {
          const int elementsBefore = classSizes[all_elements]++;
          if (child->ns != nullptr && child->ns->prefix == nullptr) {
            counted.push_back({child, all_elements, elementsBefore});
            continue;
          }
        }
        if (lastNamed != nullptr && lastNamed->type == child->type &&
            lastNamed->name == child->name && lastNamed->ns == child->ns) {
          likeClass = lastNamedClass;
        } else {
          const auto found = namedClasses.try_emplace(class_key(child), int(classSizes.size()));
          if (found.second) classSizes.push_back(0);
          likeClass = found.first->second;
          lastNamed = child;
          lastNamedClass = likeClass;
        }
        break;
      default:
        continue;
    }
    counted.push_back({child, likeClass, classSizes[likeClass]++});
  }

  positions.reserve(positions.size() + counted.size());
  for (const Counted& entry : counted) {
    const int position = entry.before > 0 ? entry.before + 1 : classSizes[entry.likeClass] > 1 ? 1
                                                                                               : 0;
    positions.insert(entry.node, position);
  }
  countedParents.insert(parent, true);
}

int NodePathBuilder::State::position(const xmlNode* node) {
  if (!takes_position(node)) return 0;
  const xmlNode* parent = node->parent;
  if (parent == nullptr) return direct_position(node);
  if (countedParents.find(parent) == nullptr) count_positions(parent);
  if (const int* known = positions.find(node)) return *known;
  return direct_position(node);  // a node missing from its parent's child list
}

void NodePathBuilder::State::append_step(std::string& text, const xmlNode* node) {
  char nameBuffer[name_buffer_size];
  const StepName step = step_name(node, nameBuffer);
  text += step.separator;
  text += step.name;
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
  chain.resize(kept);
  chainText.resize(kept > 0 ? chain.back().end : 0);
  for (auto node = pending.rbegin(); node != pending.rend(); ++node) push_link(*node);
}

size_t NodePathBuilder::State::cut_length(bool documentStep) const {
  size_t length = 0;
  size_t capacity = first_capacity;
  const auto put_in_front = [&](size_t stepLength) {
    if (length + room_per_step > capacity) capacity = 2 * capacity + length + room_per_step;
    length = std::min(length + stepLength, capacity - 1);
  };
  put_in_front(ownStep.size());
  for (size_t i = chain.size(); i-- > 0;) put_in_front(chain[i].end - (i > 0 ? chain[i - 1].end : 0));
  if (documentStep) put_in_front(1);
  return length;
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
  const bool mayBeCut = ownStep.size() >= shortest_step_that_may_be_cut ||
                        (!chain.empty() && chain.back().mayBeCut);
  if (mayBeCut) out.resize(cut_length(documentStep));
  return std::string_view(out);
}

NodePathBuilder::NodePathBuilder(NodePathMode mode) : state_(std::make_unique<State>(mode)) {}
NodePathBuilder::~NodePathBuilder() = default;

std::optional<std::string_view> NodePathBuilder::path(const xmlNode* node) {
  return state_->path(node);
}

xml::String NodePathBuilder::path_copy(const xmlNode* node) {
  const std::optional<std::string_view> text = path(node);
  if (!text) return nullptr;
  xml::String copy(static_cast<xmlChar*>(xmlMallocAtomic(text->size() + 1)));
  if (copy) std::memcpy(copy.get(), text->data(), text->size() + 1);
  return copy;
}

}  // namespace vardex
