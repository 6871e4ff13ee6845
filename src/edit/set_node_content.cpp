#include "edit/set_node_content.h"

#include <libxml/entities.h>

#include "edit/namespace_copies.h"
#include "host/XOP.h"
#include "xml_ptr.h"

int set_node_content(xmlDoc* doc, xmlNodeSet* nodes, const std::string& content) {
  if (nodes == nullptr || nodes->nodeNr == 0) return 0;
  const xml::String escaped(xmlEncodeEntitiesReentrant(doc, xml::bytes(content)));
  if (!escaped) return NOMEM;
  // Setting the content of a namespace node changes nothing; releasing the
  // copies now keeps them from pointing at elements the walk may free.
  release_namespace_copies(nodes);

  // Replacing an element's content frees its former children. The selection
  // is in document order, so walking it backwards changes every selected
  // descendant before its ancestor frees it, and each entry is cleared once
  // changed so that freeing the selection reads no freed node.
  for (int i = nodes->nodeNr - 1; i >= 0; --i) {
    xmlNode*& entry = nodes->nodeTab[i];
    if (entry == nullptr) continue;
    switch (entry->type) {
      // libxml2 parses the content of these for entity references.
      case XML_ELEMENT_NODE:
      case XML_ATTRIBUTE_NODE:
      case XML_DOCUMENT_FRAG_NODE:
        xmlNodeSetContent(entry, escaped.get());
        break;
      // Text, CDATA, comments and processing instructions keep their content
      // literally; the document node and others ignore it.
      default:
        xmlNodeSetContent(entry, xml::bytes(content));
        break;
    }
    entry = nullptr;
  }
  return 0;
}
