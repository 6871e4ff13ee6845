#include "edit/id_table.h"

#include <libxml/valid.h>

#include "edit/text_rules.h"
#include "host/XOP.h"
#include "xml/element_walk.h"
#include "xml/xml_ptr.h"

namespace vardex {

namespace {

// A value that white space would change is not registered: id() splits what
// it looks up at white space, so no lookup could find it, and libxml2 2.9
// removed an entry by the attribute's value with its runs of spaces collapsed
// and its outer spaces dropped, so such an entry outlived its attribute
// (2.15.4 removes an entry through the attribute's own link to it). An empty
// value has no entry either.
bool registrable(const std::string& value) {
  return !value.empty() && !has_spaces_to_normalise(value);
}

std::string value_of(xmlAttr* attr) {
  // The walks read every ID in the document: a value of one text node, as a
  // parser makes it, is read where it lies.
  const xmlNode* text = attr->children;
  if (text != nullptr && text->next == nullptr && text->type == XML_TEXT_NODE)
    return text->content != nullptr ? xml::chars(text->content) : "";
  const xml::String value(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr)));
  return value ? xml::chars(value.get()) : "";
}

// Calls `visit` on every attribute that is an ID, in document order, from
// the elements `first` leads (see walk_elements), until it answers true;
// answers whether it did.
template <typename Visit>
bool any_id(const xmlNode* first, Visit&& visit) {
  return walk_elements(first, [&](const xmlNode* element) {
           for (xmlAttr* attr = element->properties; attr != nullptr; attr = attr->next)
             if (is_id_attribute(attr) && visit(attr)) return 1;
           return 0;
         }) != 0;
}

}  // namespace

bool is_id_attribute(xmlAttr* attr) {
  return attr->atype == XML_ATTRIBUTE_ID || xmlIsID(attr->doc, attr->parent, attr) == 1;
}

void GivenUpIds::note(xmlAttr* attr) {
  if (!is_id_attribute(attr)) return;
  std::string value = value_of(attr);
  if (registrable(value) && xmlGetID(doc_, xml::bytes(value)) == attr)
    values_.insert(std::move(value));
}

void GivenUpIds::note_freed(xmlNode* first) {
  if (first->type == XML_ATTRIBUTE_NODE) {
    note(reinterpret_cast<xmlAttr*>(first));
    return;
  }
  any_id(first, [&](xmlAttr* attr) {
    note(attr);
    return false;
  });
}

GivenUpIds::~GivenUpIds() {
  // Without memory for the walk a value stays unregistered: id() misses it
  // until a reopening, and no entry names a freed attribute.
  try {
    for (auto value = values_.begin(); value != values_.end();)
      value = xmlGetID(doc_, xml::bytes(*value)) != nullptr ? values_.erase(value) : ++value;
    if (values_.empty()) return;
    any_id(doc_->children, [&](xmlAttr* attr) {
      const auto held = values_.find(value_of(attr));
      if (held == values_.end()) return false;
      xmlAddID(nullptr, doc_, xml::bytes(*held), attr);
      values_.erase(held);
      return values_.empty();
    });
  } catch (...) {
  }
}

IdsFollowValues::IdsFollowValues(std::vector<xmlAttr*> attrs, GivenUpIds& givenUp) {
  for (xmlAttr* attr : attrs)
    if (is_id_attribute(attr)) ids_.push_back(attr);
  for (xmlAttr* attr : ids_) {
    givenUp.note(attr);
    if (attr->atype == XML_ATTRIBUTE_ID) xmlRemoveID(attr->doc, attr);
  }
}

IdsFollowValues::~IdsFollowValues() {
  for (xmlAttr* attr : ids_) {
    const std::string value = value_of(attr);
    if (registrable(value)) xmlAddID(nullptr, attr->doc, xml::bytes(value), attr);
  }
}

int set_attribute_value(xmlAttr* attr, const std::string& value, GivenUpIds& givenUp) {
  xmlNode* text = xmlNewDocText(attr->doc, xml::bytes(value));
  if (text == nullptr) return NOMEM;
  const IdsFollowValues follows({attr}, givenUp);
  xmlNode* node = reinterpret_cast<xmlNode*>(attr);
  xmlNodeSetContent(node, nullptr);  // frees the former children
  xmlAddChild(node, text);
  return 0;
}

void NewIds::note(xmlAttr* attr, const std::string& value) {
  if (!is_id_attribute(attr)) return;
  changing_.insert(attr);
  values_.push_back(value);
}

void NewIds::note_new(xmlNode* element, xmlNs* ns, const std::string& name,
                      const std::string& value) {
  // xmlIsID reads the name and namespace of the attribute it is asked about.
  xmlAttr probe{};
  probe.type = XML_ATTRIBUTE_NODE;
  probe.name = xml::bytes(name);
  probe.ns = ns;
  if (xmlIsID(doc_, element, &probe) == 1) values_.push_back(value);
}

bool NewIds::clash() const {
  // Values whose registered holder changes too: another attribute may hold
  // the same value unregistered. Every other value held is registered, for
  // its first holder: by the parser, by the edits, and by GivenUpIds.
  std::unordered_set<std::string> heldByChanging;
  std::unordered_set<std::string> seen;
  for (const std::string& value : values_) {
    if (!registrable(value)) continue;
    if (!seen.insert(value).second) return true;
    const xmlAttr* holder = xmlGetID(doc_, xml::bytes(value));
    if (holder == nullptr) continue;
    if (changing_.count(holder) == 0) return true;
    heldByChanging.insert(value);
  }
  if (heldByChanging.empty()) return false;
  return any_id(doc_->children, [&](xmlAttr* attr) {
    return changing_.count(attr) == 0 && heldByChanging.count(value_of(attr)) > 0;
  });
}

}  // namespace vardex
