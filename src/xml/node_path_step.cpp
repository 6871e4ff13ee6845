/*
 * Turns a single libxml2 node into its piece of a path and answers the sibling questions behind
 * the index, by switches on the node type that keep no state between calls. step_name picks the
 * separator and name pieces, and append_step_name writes them, going through bounded_name when the
 * listing cuts apply. The index is left to the caller, whose own sibling classes have to agree
 * with is_like. Names are returned as pointers into the tree or to literals, so they hold only
 * while the tree is unchanged.
 */
#include "xml/node_path_step.h"

#include <initializer_list>

namespace vardex {

namespace node_path {
namespace {

// An element in a default namespace cannot be named in a path, so its step is
// "*" and every element sibling is like it.
bool in_default_namespace(const xmlNode* element) {
  return element->ns != nullptr && element->ns->prefix == nullptr;
}

}  // namespace

bool has_step_rule(const xmlNode* node) {
  return node->type == XML_ATTRIBUTE_NODE || is_document(node) || takes_position(node);
}

bool takes_position(const xmlNode* node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return true;
    default: return false;
  }
}

// Not symmetric: with siblings <a/> and <b xmlns="u"/>, a counts towards b, giving *[2], but b
// does not count towards a, which gets no index.
bool is_like(const xmlNode* node, const xmlNode* sibling) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
      if (sibling->type != XML_ELEMENT_NODE) return false;
      if (in_default_namespace(node)) return true;
      // Namespaces are told apart by their prefix alone, never by their URI.
      return xmlStrEqual(node->name, sibling->name) &&
             (sibling->ns == node->ns || (sibling->ns != nullptr && node->ns != nullptr &&
                                          xmlStrEqual(node->ns->prefix, sibling->ns->prefix)));
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
      return sibling->type == XML_TEXT_NODE || sibling->type == XML_CDATA_SECTION_NODE;
    case XML_COMMENT_NODE: return sibling->type == XML_COMMENT_NODE;
    case XML_PI_NODE: return sibling->type == XML_PI_NODE && xmlStrEqual(node->name, sibling->name);
    default: return false;
  }
}

int direct_position(const xmlNode* node) {
  if (!takes_position(node)) return 0;
  int before = 0;
  for (const xmlNode* sibling = node->prev; sibling != nullptr; sibling = sibling->prev) {
    if (is_like(node, sibling)) ++before;
  }
  // Looking forward matters only for a first sibling: a lone book stays "book", while one followed
  // by another becomes "book[1]".
  if (before > 0) return before + 1;
  for (const xmlNode* sibling = node->next; sibling != nullptr; sibling = sibling->next) {
    if (is_like(node, sibling)) return 1;
  }
  return 0;
}

StepName step_name(const xmlNode* node) {
  const auto whole = [](const char* separator, const char* name) {
    return StepName{separator, {name, "", ""}, false};
  };
  switch (node->type) {
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE: return whole("/", "");
    case XML_ELEMENT_NODE:
      if (node->ns == nullptr) return whole("/", printable(node->name));
      if (node->ns->prefix == nullptr) return whole("/", "*");
      return {"/", {printable(node->ns->prefix), ":", printable(node->name)}, true};
    case XML_ATTRIBUTE_NODE:
      if (node->ns == nullptr) return whole("/@", printable(node->name));
      // A single piece, yet marked as joined, so a long name is cut here while the same name
      // without a namespace is kept whole.
      if (node->ns->prefix == nullptr) return {"/@", {printable(node->name), "", ""}, true};
      return {"/@", {printable(node->ns->prefix), ":", printable(node->name)}, true};
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: return whole("/", "text()");
    case XML_COMMENT_NODE: return whole("/", "comment()");
    case XML_PI_NODE: return {"/", {"processing-instruction('", printable(node->name), "')"}, true};
    // The "?" stands in the separator, so this step does not start with "/"; the builder tests for
    // that at the top of a path.
    default: return whole("?", "");
  }
}

const char* bounded_name(const StepName& step, char (&nameBuffer)[name_buffer_size]) {
  if (!step.joined) return step.pieces[0];
  // Cut as formatting bounded to name_buffer_size - 1 bytes with the
  // terminator cuts it.
  size_t length = 0;
  for (const char* piece : step.pieces) {
    // Stops at 98 bytes over all pieces together: a processing instruction with an 80-byte name
    // keeps 24 bytes of opening text and 74 of the name, and loses its closing "')".
    for (; *piece != '\0' && length < name_buffer_size - 2; ++piece) nameBuffer[length++] = *piece;
  }
  nameBuffer[length] = '\0';
  return nameBuffer;
}

void append_step_name(std::string& text, const xmlNode* node, bool listingCuts) {
  const StepName step = step_name(node);
  text += step.separator;
  if (listingCuts) {
    char nameBuffer[name_buffer_size];
    text += bounded_name(step, nameBuffer);
  } else {
    for (const char* piece : step.pieces) text += piece;
  }
}

const xmlNode* walk_next(const xmlNode* node) {
  if (is_namespace(node)) return nullptr;
  return node->parent;
}

}  // namespace node_path

}  // namespace vardex
