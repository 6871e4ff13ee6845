#include "xpath/node_content.h"

xml::String node_content(const xmlNode* node) {
  if (node->type == XML_ATTRIBUTE_NODE) {
    if (node->children == nullptr) return nullptr;
    return xml::String(xmlNodeGetContent(node->children));
  }
  return xml::String(xmlNodeGetContent(node));
}
