#include "listing/attribute_value.h"

namespace vardex {

namespace {

constexpr int kScannedAttributes = 8;

std::string_view name_of(const xmlAttr* attribute) {
  return attribute->name != nullptr ? std::string_view(xml::chars(attribute->name))
                                    : std::string_view();
}

}  // namespace

AttributeValues::AttributeValues(const xmlNode* element) : element_(element) {
  int count = 0;
  for (const xmlAttr* a = element->properties; a != nullptr && count <= kScannedAttributes;
       a = a->next)
    ++count;
  if (count <= kScannedAttributes) return;
  indexed_ = true;
  for (const xmlAttr* a = element->properties; a != nullptr; a = a->next)
    firstByName_.try_emplace(name_of(a), a);
}

const xmlAttr* AttributeValues::first_with_name_of(const xmlAttr* attribute) {
  if (indexed_) return firstByName_.at(name_of(attribute));
  for (const xmlAttr* a = element_->properties; a != attribute; a = a->next) {
    if (xmlStrEqual(a->name, attribute->name)) return a;
  }
  return attribute;
}

const xmlChar* AttributeValues::of(const xmlAttr* attribute, xml::String& copy) {
  // xmlGetProp reads the attribute it finds the way xmlNodeGetContent reads an
  // attribute node, so the found node's content is its text exactly: a single
  // text or CDATA child's content as it stands, else its children's text
  // joined.
  const xmlAttr* shown = first_with_name_of(attribute);
  const xmlNode* child = shown->children;
  if (child != nullptr && child->next == nullptr &&
      (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)) {
    return child->content;
  }
  copy.reset(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(shown)));
  return copy.get();
}

}  // namespace vardex
