#include "edit/add_nodes.h"

#include <libxml/entities.h>
#include <libxml/globals.h>

#include "host/XOP.h"
#include "xml_ptr.h"

namespace {

// Whether a selected node of `type` takes a new child of `kind`.
bool accepts(xmlElementType type, int kind) {
  switch (kind) {
    case XML_ELEMENT_NODE:
      return type == XML_ELEMENT_NODE || type == XML_ENTITY_REF_NODE || type == XML_ENTITY_NODE ||
             type == XML_DOCUMENT_NODE || type == XML_DOCUMENT_FRAG_NODE;
    case XML_TEXT_NODE:
      return type == XML_ELEMENT_NODE || type == XML_ATTRIBUTE_NODE ||
             type == XML_ENTITY_REF_NODE || type == XML_ENTITY_NODE ||
             type == XML_DOCUMENT_FRAG_NODE;
    case XML_COMMENT_NODE:
      return type == XML_ELEMENT_NODE || type == XML_TEXT_NODE || type == XML_ENTITY_REF_NODE ||
             type == XML_ENTITY_NODE || type == XML_DOCUMENT_NODE ||
             type == XML_DOCUMENT_FRAG_NODE;
    default:
      return false;
  }
}

}  // namespace

int add_nodes(xmlDoc* doc, xmlNodeSet* nodes, const std::string& name, int kind,
              const std::string& content) {
  xmlIndentTreeOutput = 1;
  if (nodes == nullptr || nodes->nodeNr == 0) return 0;
  // xmlNewChild parses its content for entity references; text and comments
  // keep theirs literally.
  const xml::String escaped(xmlEncodeEntitiesReentrant(doc, xml::bytes(content)));
  if (!escaped) return NOMEM;

  for (int i = 0; i < nodes->nodeNr; ++i) {
    xmlNode* target = nodes->nodeTab[i];
    if (target == nullptr || !accepts(target->type, kind)) continue;
    switch (kind) {
      case XML_ELEMENT_NODE:
        // A second root element would make a document no parser reads back.
        if (target->type == XML_DOCUMENT_NODE &&
            xmlDocGetRootElement(reinterpret_cast<xmlDoc*>(target)) != nullptr)
          break;
        xmlNewChild(target, nullptr, xml::bytes(name), content.empty() ? nullptr : escaped.get());
        break;
      case XML_TEXT_NODE:
        xmlAddChild(target, xmlNewText(xml::bytes(content)));
        break;
      case XML_COMMENT_NODE:
        xmlAddChild(target, xmlNewComment(xml::bytes(content)));
        break;
    }
  }
  return 0;
}
