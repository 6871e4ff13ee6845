// XMLsetAttr: creates or replaces an attribute on every element an expression
// selects.
#include "edit/edit_call.h"
#include "edit/set_attr.h"
#include "edit/text_rules.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "xml/xml_chars.h"

int XMLsetAttr(XMLsetAttrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg attribute(p->attribute);
  const StringArg value(p->value);
  const EditSteps steps{
      "XMLsetAttr", "XMLsetAttr: fileID isn't valid\r",
      [&] {
        if (!is_attribute_name(attribute.text())) return static_cast<int>(INVALID_XML_NAME);
        return is_xml_character_data(value.text()) ? 0 : static_cast<int>(INVALID_TEXT);
      },
      [&](xmlDoc* doc, xmlNodeSet* selection) {
        if (!fits_document_encoding(doc, attribute.text())) return static_cast<int>(INVALID_XML_NAME);
        return set_attr(doc, selection, *qualified_name(attribute.text()), value.text());
      }};
  return run_edit(p->fileID, xPath, namespaces, {&attribute, &value}, steps, p->result);
}
