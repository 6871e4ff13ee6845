#include "edit/set_attr.h"

#include <vector>

#include "edit/id_table.h"
#include "host/XOP.h"
#include "host/error_codes.h"
#include "xml/xml_ptr.h"

namespace {

struct Target {
  xmlNode* element;
  xmlNs* ns;
  xmlAttr* existing;  // null when the element has no such attribute yet
};

// The attribute xmlSetProp would replace. libxml2's lookup may answer with a
// default the DTD declares, which is no attribute of the element.
xmlAttr* existing_attribute(xmlNode* element, xmlNs* ns, const std::string& local) {
  xmlAttr* found = xmlHasNsProp(element, xml::bytes(local), ns != nullptr ? ns->href : nullptr);
  return found != nullptr && found->type == XML_ATTRIBUTE_NODE ? found : nullptr;
}

}  // namespace

int set_attr(xmlDoc* doc, xmlNodeSet* nodes, const QualifiedName& name, const std::string& value) {
  if (nodes == nullptr) return 0;
  // Everything is checked before anything changes.
  std::vector<Target> targets;
  NewIds ids(doc);
  for (int i = 0; i < nodes->nodeNr; ++i) {
    xmlNode* element = nodes->nodeTab[i];
    // Only an element takes attributes; a namespace entry is not even an xmlNode.
    if (element == nullptr || element->type != XML_ELEMENT_NODE) continue;
    xmlNs* ns = nullptr;
    if (!name.prefix.empty()) {
      ns = xmlSearchNs(doc, element, xml::bytes(name.prefix));
      if (ns == nullptr) return INVALID_XML_NAME;
    }
    xmlAttr* existing = existing_attribute(element, ns, name.local);
    if (existing != nullptr) {
      ids.note(existing, value);
    } else {
      ids.note_new(element, ns, name.local, value);
    }
    targets.push_back({element, ns, existing});
  }
  if (ids.clash()) return DUPLICATE_ID;

  for (const Target& target : targets) {
    // A new attribute is made empty, so that its ID entry is made once, for
    // the value as set below.
    xmlAttr* attr = target.existing != nullptr
                        ? target.existing
                        : xmlNewNsProp(target.element, target.ns, xml::bytes(name.local), nullptr);
    if (attr == nullptr) return NOMEM;
    if (const int code = set_attribute_value(attr, value)) return code;
  }
  return 0;
}
