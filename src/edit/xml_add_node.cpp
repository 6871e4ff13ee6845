// XMLaddNode: appends a new element, text or comment to every node an
// expression selects.
#include "edit/add_nodes.h"
#include "edit/edit_call.h"
#include "edit/text_rules.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/whole_number.h"

int XMLaddNode(XMLaddNodeStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg nodeName(p->nodeName);
  const StringArg content(p->content);
  const int kind = whole_number_32(p->nodeType);
  const EditSteps steps{
      "XMLaddNode: fileID doesn't exist\r",
      [&] {
        // The name is checked for every kind, though only elements use it.
        if (!is_xml_name(nodeName.text())) return static_cast<int>(INVALID_XML_NAME);
        if (kind == XML_COMMENT_NODE && !is_comment_text(content.text()))
          return refuse_comment_text("XMLaddNode");
        return 0;
      },
      [&](xmlDoc* doc, xmlNodeSet* selection) {
        return add_nodes(doc, selection, nodeName.text(), kind, content.text());
      }};
  return run_edit(p->fileID, xPath, namespaces, {&nodeName, &content}, steps, p->result);
}
