// libxml2 writes the URI of a namespace declaration between quotes as it is,
// unescaped, so a URI holding "&" or "<" (http://example.com/?a=1&b=2 is a
// valid one) would give text that no parser reads back. While the guard
// lives, such URIs in the document hold their escaped form; their own texts
// come back when it goes. Serialise the document inside its lifetime.
#pragma once

#include <libxml/tree.h>

#include <utility>
#include <vector>

#include "xml/xml_ptr.h"

namespace vardex {

class EscapedNamespaceURIs {
 public:
  explicit EscapedNamespaceURIs(xmlDoc* doc);
  ~EscapedNamespaceURIs();
  EscapedNamespaceURIs(const EscapedNamespaceURIs&) = delete;
  EscapedNamespaceURIs& operator=(const EscapedNamespaceURIs&) = delete;

 private:
  // Each declaration changed, with the URI it had.
  std::vector<std::pair<xmlNs*, const xmlChar*>> changed_;
  std::vector<xml::String> escaped_;
};

}  // namespace vardex
