#include "edit/id_table.h"

#include <libxml/valid.h>

#include "host/XOP.h"
#include "xml/xml_ptr.h"

namespace vardex {

namespace {

// libxml2 removes an entry by the attribute's value with its runs of spaces
// collapsed and its outer spaces dropped, so an entry for a value that this
// changes could never be removed again and would outlive its attribute. No
// lookup misses it: id() splits what it looks up at white space. An empty
// value has no entry either.
bool registrable(const std::string& value) {
  return !value.empty() && value.front() != ' ' && value.back() != ' ' &&
         value.find("  ") == std::string::npos;
}

std::string value_of(xmlAttr* attr) {
  const xml::String value(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr)));
  return value ? xml::chars(value.get()) : "";
}

}  // namespace

bool is_id_attribute(xmlAttr* attr) {
  return attr->atype == XML_ATTRIBUTE_ID || xmlIsID(attr->doc, attr->parent, attr) == 1;
}

IdsFollowValues::IdsFollowValues(std::vector<xmlAttr*> attrs) {
  for (xmlAttr* attr : attrs)
    if (is_id_attribute(attr)) ids_.push_back(attr);
  for (xmlAttr* attr : ids_)
    if (attr->atype == XML_ATTRIBUTE_ID) xmlRemoveID(attr->doc, attr);
}

IdsFollowValues::~IdsFollowValues() {
  for (xmlAttr* attr : ids_) {
    const std::string value = value_of(attr);
    if (registrable(value)) xmlAddID(nullptr, attr->doc, xml::bytes(value), attr);
  }
}

int set_attribute_value(xmlAttr* attr, const std::string& value) {
  xmlNode* text = xmlNewDocText(attr->doc, xml::bytes(value));
  if (text == nullptr) return NOMEM;
  const IdsFollowValues follows({attr});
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
  std::unordered_set<std::string> seen;
  for (const std::string& value : values_) {
    if (!registrable(value)) continue;
    if (!seen.insert(value).second) return true;
    const xmlAttr* holder = xmlGetID(doc_, xml::bytes(value));
    if (holder != nullptr && changing_.count(holder) == 0) return true;
  }
  return false;
}

}  // namespace vardex
