// XMLaddNode: appends a new element, text or comment to every node an
// expression selects.
#include "edit/add_nodes.h"
#include "edit/edit_call.h"
#include "edit/text_rules.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/whole_number.h"
#include "xml/xml_chars.h"

int XMLaddNode(XMLaddNodeStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg nodeName(p->nodeName);
  const StringArg content(p->content);
  const int kind = whole_number_32(p->nodeType);
  const EditSteps steps{
      "XMLaddNode", "XMLaddNode: fileID doesn't exist\r",
      [&] {
        // The name is checked for every kind, though only elements use it.
        if (!qualified_name(nodeName.text())) return static_cast<int>(INVALID_XML_NAME);
        if (!is_xml_character_data(content.text())) return static_cast<int>(INVALID_TEXT);
        if (kind == XML_COMMENT_NODE && !is_comment_text(content.text()))
          return static_cast<int>(INVALID_COMMENT_TEXT);
        return 0;
      },
      [&](xmlDoc* doc, xmlNodeSet* selection) {
        if (kind == XML_ELEMENT_NODE && !fits_document_encoding(doc, nodeName.text()))
          return static_cast<int>(INVALID_XML_NAME);
        if (kind == XML_COMMENT_NODE && !fits_document_encoding(doc, content.text()))
          return static_cast<int>(UNENCODABLE_TEXT);
        return add_nodes(doc, selection, *qualified_name(nodeName.text()), kind, content.text());
      }};
  return run_edit(p->fileID, xPath, namespaces, {&nodeName, &content}, steps, p->result);
}
