#include "edit/set_attr.h"

#include "xml_ptr.h"

int set_attr(xmlNodeSet* nodes, const std::string& name, const std::string& value) {
  if (nodes == nullptr) return 0;
  for (int i = 0; i < nodes->nodeNr; ++i) {
    xmlNode* node = nodes->nodeTab[i];
    // Only an element takes attributes; a namespace entry is not even an xmlNode.
    if (node != nullptr && node->type == XML_ELEMENT_NODE)
      xmlSetProp(node, xml::bytes(name), xml::bytes(value));
  }
  return 0;
}
