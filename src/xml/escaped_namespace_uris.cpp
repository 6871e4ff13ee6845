#include "xml/escaped_namespace_uris.h"

#include <cstring>
#include <new>
#include <string>

namespace vardex {

namespace {

bool needs_escaping(const xmlChar* uri) {
  return uri != nullptr && std::strpbrk(xml::chars(uri), "&<") != nullptr;
}

xml::String escaped(const xmlChar* uri) {
  std::string text;
  for (const char* at = xml::chars(uri); *at != '\0'; ++at) {
    if (*at == '&') {
      text += "&amp;";
    } else if (*at == '<') {
      text += "&lt;";
    } else {
      text += *at;
    }
  }
  return xml::String(xmlStrdup(xml::bytes(text)));
}

}  // namespace

EscapedNamespaceURIs::EscapedNamespaceURIs(xmlDoc* doc) {
  // Declarations sit on elements only; the walk goes down first children and
  // along next siblings, without recursion.
  std::vector<xmlNs*> found;
  xmlNode* node = doc != nullptr ? doc->children : nullptr;
  while (node != nullptr) {
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next)
        if (needs_escaping(ns->href)) found.push_back(ns);
      if (node->children != nullptr) {
        node = node->children;
        continue;
      }
    }
    while (node != nullptr && node->next == nullptr) {
      node = node->parent;
      if (node != nullptr && node->type != XML_ELEMENT_NODE) node = nullptr;  // back at the top
    }
    if (node != nullptr) node = node->next;
  }

  // Everything that can fail comes before the first URI is changed.
  escaped_.reserve(found.size());
  changed_.reserve(found.size());
  for (xmlNs* ns : found) {
    escaped_.push_back(escaped(ns->href));
    if (!escaped_.back()) throw std::bad_alloc();
  }
  for (size_t i = 0; i < found.size(); ++i) {
    changed_.emplace_back(found[i], found[i]->href);
    found[i]->href = escaped_[i].get();
  }
}

EscapedNamespaceURIs::~EscapedNamespaceURIs() {
  for (auto& [ns, uri] : changed_) ns->href = uri;
}

}  // namespace vardex
