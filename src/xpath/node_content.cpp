#include "xpath/node_content.h"

namespace vardex {

namespace {

bool holds_text_itself(const xmlNode* node) {
  return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

}  // namespace

NodeContent::NodeContent(const xmlNode* node) {
  if (node->type == XML_ATTRIBUTE_NODE) {
    if (node->children != nullptr) copy_of(node->children);
    return;
  }
  copy_of(node);
}

void NodeContent::borrow(const xmlChar* content) {
  present_ = true;
  text_ = content != nullptr ? std::string_view(xml::chars(content)) : std::string_view();
}

void NodeContent::copy_of(const xmlNode* node) {
  // libxml2 gives a text node's content as it stands (none when it has
  // none) and an element's single text child's content as the element's
  // (empty when the child has none).
  if (holds_text_itself(node)) {
    if (node->content == nullptr) return;
    borrow(node->content);
    return;
  }
  const xmlNode* child = node->children;
  if (node->type == XML_ELEMENT_NODE && child != nullptr && child->next == nullptr &&
      holds_text_itself(child)) {
    borrow(child->content);
    return;
  }
  copy_.reset(xmlNodeGetContent(node));
  if (copy_ == nullptr) return;
  present_ = true;
  text_ = xml::chars(copy_.get());
}

}  // namespace vardex
