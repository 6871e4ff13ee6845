// XMLsetAttr: creates or replaces an attribute on every element an expression
// selects.
#include <libxml/xpath.h>

#include <string>
#include <vector>

#include "edit/edit_call.h"
#include "edit/id_table.h"
#include "edit/text_rules.h"
#include "host/XOP.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "xml/xml_chars.h"
#include "xml/xml_names.h"
#include "xml/xml_ptr.h"

namespace vardex {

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

// Gives every selected element the attribute `name` holding `value`, creating
// it or replacing its value; other selected nodes stay as they are. A prefix
// names the namespace it is bound to at each element. The value is stored as
// given, with its ID entry. Returns 0, or with nothing changed:
// INVALID_XML_NAME when the prefix is bound at no namespace at some selected
// element (the saved file would hold an unbound prefix), SPACED_VALUE when the
// DTD's type for the attribute would read the value back otherwise,
// DUPLICATE_ID when two attributes would hold the same ID. NOMEM when memory
// ran out part way.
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
    if (!attribute_value_reads_back(doc, element, ns, xml::bytes(name.local), value))
      return SPACED_VALUE;
    xmlAttr* existing = existing_attribute(element, ns, name.local);
    if (existing != nullptr) {
      ids.note(existing, value);
    } else {
      ids.note_new(element, ns, name.local, value);
    }
    targets.push_back({element, ns, existing});
  }
  if (ids.clash()) return DUPLICATE_ID;

  GivenUpIds givenUp(doc);
  for (const Target& target : targets) {
    // A new attribute is made empty, so that its ID entry is made once, for
    // the value as set below.
    xmlAttr* attr = target.existing != nullptr
                        ? target.existing
                        : xmlNewNsProp(target.element, target.ns, xml::bytes(name.local), nullptr);
    if (attr == nullptr) return NOMEM;
    if (const int code = set_attribute_value(attr, value, givenUp)) return code;
  }
  return 0;
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLsetAttr(XMLsetAttrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg attribute(p->attribute);
  const StringArg value(p->value);
  const EditSteps steps{
      "XMLsetAttr",
      [&] {
        if (!is_attribute_name(attribute.text())) return static_cast<int>(INVALID_XML_NAME);
        return is_xml_character_data(value.text()) ? 0 : static_cast<int>(INVALID_TEXT);
      },
      [&](xmlDoc* doc, xmlNodeSet* selection) {
        if (!fits_document_encoding(doc, attribute.text()))
          return static_cast<int>(INVALID_XML_NAME);
        return set_attr(doc, selection, *qualified_name(attribute.text()), value.text());
      }};
  return run_edit(p->fileID, xPath, namespaces, {&attribute, &value}, steps);
}
