// The rules for one step of a node path, shared by the path builder and the
// step-by-step reference the suites check it against: what a node contributes (separator, name,
// position index) and which node the walk visits next.
#pragma once

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace vardex {

namespace node_path {

// Steps put together in the name buffer are bounded to 99 bytes with the
// terminator, so such a name keeps at most 98 bytes.
constexpr size_t name_buffer_size = 100;
constexpr size_t first_capacity = 500;
// What the room check reserves for one more step beyond the path so far.
constexpr size_t room_per_step = name_buffer_size + 20;

// How much of a path the step-by-step function keeps: it puts each step in
// front of the path so far, from the node up, in a buffer that grows when
// less than a step's room is left, and keeps capacity - 1 bytes.
class ClassicCut {
 public:
  void put_in_front(size_t stepLength) {
    if (length_ + room_per_step > capacity_) capacity_ = 2 * capacity_ + length_ + room_per_step;
    length_ = std::min(length_ + stepLength, capacity_ - 1);
  }
  size_t length() const { return length_; }

 private:
  size_t length_ = 0;
  size_t capacity_ = first_capacity;
};

inline bool is_document(const xmlNode* node) {
  return node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE;
}

// A namespace node is an xmlNs, which shares only the type field with
// xmlNode: nothing else of it may be read.
inline bool is_namespace(const xmlNode* node) { return node->type == XML_NAMESPACE_DECL; }

// Whether the node kind has a step rule of its own (element, attribute, text,
// CDATA section, comment, processing instruction, document). libxml2's
// xmlGetNodePath gives no path at all when its walk meets any other kind; the
// listings write "?" for such a step and go on to the parent.
bool has_step_rule(const xmlNode* node);

// Element, text, CDATA section, comment and processing instruction steps carry
// an index when a like sibling exists; no other kind ever does.
bool takes_position(const xmlNode* node);

// Whether `sibling` counts towards the position index of `node`.
bool is_like(const xmlNode* node, const xmlNode* sibling);

// The index by walking the sibling links: p + 1 with p like siblings before
// the node, 1 when p is 0 and a like sibling follows, 0 (no index) otherwise.
int direct_position(const xmlNode* node);

// A step's separator and the pieces of its name ("" where unused). Where the
// listings' function joins the pieces by formatting into its name buffer,
// `joined` is set, and the name is cut there; libxml2's own xmlGetNodePath
// (since 2.13) never cuts a name.
struct StepName {
  const char* separator;
  std::array<const char*, 3> pieces;
  bool joined;
};
StepName step_name(const xmlNode* node);

// The name as the listings' function writes it: the pieces joined into
// `nameBuffer` and cut where `joined`, else the one piece as it is.
const char* bounded_name(const StepName& step, char (&nameBuffer)[name_buffer_size]);

// Appends the step's separator and name to `text`, the name cut where the
// listings cut it when `listingCuts`.
void append_step_name(std::string& text, const xmlNode* node, bool listingCuts);

// The node the walk visits after `node`; null where the walk ends (a
// namespace node, or a node without parent). A document node ends the walk by
// its own rule and is never passed here.
const xmlNode* walk_next(const xmlNode* node);

// Text of an absent name as the C library's formatting writes it.
inline const char* printable(const xmlChar* text) {
  return text != nullptr ? reinterpret_cast<const char*>(text) : "(null)";
}

}  // namespace node_path

}  // namespace vardex
