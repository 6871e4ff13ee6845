#include "edit/set_node_content.h"

#include <libxml/entities.h>

#include "edit/deepest_first.h"
#include "edit/id_table.h"
#include "edit/namespace_copies.h"
#include "edit/text_rules.h"
#include "host/XOP.h"
#include "host/error_codes.h"
#include "xml/xml_ptr.h"

namespace vardex {

int set_node_content(xmlDoc* doc, xmlNodeSet* nodes, const std::string& content) {
  if (nodes == nullptr || nodes->nodeNr == 0) return 0;
  const xml::String escaped(xmlEncodeEntitiesReentrant(doc, xml::bytes(content)));
  if (!escaped) return NOMEM;
  const std::string lineEnded = with_xml_line_ends(content);
  const std::string instructionData = processing_instruction_data(content);

  NewIds ids(doc);
  for (int i = 0; i < nodes->nodeNr; ++i) {
    xmlNode* node = nodes->nodeTab[i];
    if (node == nullptr || node->type != XML_ATTRIBUTE_NODE) continue;
    if (!attribute_value_reads_back(doc, node->parent, node->ns, node->name, content))
      return SPACED_VALUE;
    ids.note(reinterpret_cast<xmlAttr*>(node), content);
  }
  if (ids.clash()) return DUPLICATE_ID;

  // Replacing an element's content frees its former children, so every
  // selected node is changed before any node it lies in. Setting the content
  // of a namespace node changes nothing; releasing the copies now keeps them
  // from pointing at elements the walk may free, and every entry is cleared
  // so that freeing the selection reads no freed node.
  const std::vector<xmlNode*> order = deepest_first(nodes);
  release_namespace_copies(nodes);
  for (int i = 0; i < nodes->nodeNr; ++i) nodes->nodeTab[i] = nullptr;

  GivenUpIds givenUp(doc);
  for (xmlNode* node : order) {
    switch (node->type) {
      // libxml2 parses the content of these for entity references.
      case XML_ELEMENT_NODE:
      case XML_DOCUMENT_FRAG_NODE:
        if (node->children != nullptr) givenUp.note_freed(node->children);
        xmlNodeSetContent(node, escaped.get());
        break;
      case XML_ATTRIBUTE_NODE:
        if (const int code =
                set_attribute_value(reinterpret_cast<xmlAttr*>(node), content, givenUp))
          return code;
        break;
      // Stored literally, as a parser reads them back.
      case XML_COMMENT_NODE:
      case XML_CDATA_SECTION_NODE: xmlNodeSetContent(node, xml::bytes(lineEnded)); break;
      case XML_PI_NODE: xmlNodeSetContent(node, xml::bytes(instructionData)); break;
      // Text is stored literally; the document node and others ignore it.
      default: xmlNodeSetContent(node, xml::bytes(content)); break;
    }
  }
  return 0;
}

}  // namespace vardex
