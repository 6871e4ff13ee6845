// XMLsetAttr: gives every element an expression selects one attribute.
#include "edit/edit_call.h"
#include "edit/set_attr.h"
#include "edit/text_rules.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"

int XMLsetAttr(XMLsetAttrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg attribute(p->attribute);
  const StringArg value(p->value);
  const EditSteps steps{
      "XMLsetAttr: fileID isn't valid\r",
      [&] { return is_xml_name(attribute.text()) ? 0 : INVALID_XML_NAME; },
      [&](xmlDoc*, xmlNodeSet* selection) {
        return set_attr(selection, attribute.text(), value.text());
      }};
  return run_edit(p->fileID, xPath, namespaces, {&attribute, &value}, steps, p->result);
}
