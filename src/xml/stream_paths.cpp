#include "xml/stream_paths.h"

#include <algorithm>
#include <charconv>

#include "xml/node_path_step.h"

namespace vardex {

using namespace node_path;

namespace {

bool in_default_namespace(const xmlNode* element) {
  return element->ns != nullptr && element->ns->prefix == nullptr;
}

// The class of like siblings of an element outside a default namespace: its
// name, whether it has a namespace, and that namespace's prefix (never its
// URI), as node_path::is_like tells them apart.
void class_key(const xmlNode* element, std::string& key) {
  key.assign(element->ns == nullptr ? "-" : "+");
  if (element->ns != nullptr && element->ns->prefix != nullptr)
    key += reinterpret_cast<const char*>(element->ns->prefix);
  key += '\0';
  key += printable(element->name);
}

}  // namespace

StreamPaths::StreamPaths(NodePathMode mode) : mode_(mode), levels_(1), depth_(1) {}

const std::vector<PathCorrection>& StreamPaths::open(const xmlNode* element, size_t rows) {
  if (depth_ == levels_.size()) levels_.emplace_back();
  Level& parent = levels_[depth_ - 1];
  corrections_.clear();
  const auto second_of = [this](ClassState& state) {
    if (state.count == 1 && state.pending) {
      state.pending = false;
      corrections_.push_back({state.firstRow, state.endRow, state.offset});
    }
  };

  ClassState* own = &parent.elements;
  if (!in_default_namespace(element)) {
    class_key(element, key_);
    own = &parent.named[key_];
    second_of(*own);
    ++own->count;
  }
  // An element in a default namespace is like every element sibling.
  second_of(parent.elements);
  const size_t before = own == &parent.elements ? parent.elements.count : own->count - 1;
  ++parent.elements.count;

  append_step_name(chain_, element, mode_ == NodePathMode::listing);
  if (before > 0) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, before + 1);
    chain_ += '[';
    chain_.append(digits, written.ptr);
    chain_ += ']';
  }

  Level& level = levels_[depth_++];
  level.end = chain_.size();
  level.elements = ClassState();
  level.named.clear();
  level.firstOf = nullptr;
  if (before == 0) {
    own->pending = true;
    own->firstRow = rows;
    own->offset = chain_.size();
    level.firstOf = own;
  }
  return corrections_;
}

void StreamPaths::close(size_t rows) {
  Level& level = levels_[--depth_];
  if (level.firstOf != nullptr) level.firstOf->endRow = rows;
  chain_.resize(levels_[depth_ - 1].end);
}

const std::string& StreamPaths::attribute_path(const xmlNode* attribute) {
  attribute_.assign(chain_);
  append_step_name(attribute_, attribute, mode_ == NodePathMode::listing);
  return attribute_;
}

size_t listing_length(std::string_view path) {
  // Where every step is shorter than the room the room check keeps, no step
  // is ever cut (node_path_builder.cpp).
  size_t longest = 0;
  for (size_t start = 0; start < path.size();) {
    const size_t next = std::min(path.find('/', start + 1), path.size());
    longest = std::max(longest, next - start);
    start = next;
  }
  if (longest < room_per_step) return path.size();

  ClassicCut cut;
  for (size_t end = path.size(); end > 0;) {
    const size_t start = path.rfind('/', end - 1);
    cut.put_in_front(end - start);
    end = start;
  }
  return cut.length();
}

}  // namespace vardex
