// Helpers for suites that work on libxml2 documents directly: inline
// documents and nodes picked by XPath.
#pragma once

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <string>
#include <vector>

#include "xml/xml_ptr.h"

namespace vardex_test {

// Parses `text` without touching the network; entity references stay in the
// tree as nodes. Null when the text is not well-formed.
inline vardex::xml::Doc parse_xml(const std::string& text) {
  return vardex::xml::Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "inline.xml",
                                        nullptr, XML_PARSE_NONET));
}

// The nodes `expression` selects in `doc` (prefixes bound as given). The
// object owns copies of namespace nodes, so it is handed back as well.
struct Selection {
  vardex::xml::XPathObject object;
  std::vector<xmlNode*> nodes;
};
inline Selection select(xmlDoc* doc, const std::string& expression,
                        const std::vector<std::pair<std::string, std::string>>& prefixes = {}) {
  vardex::xml::XPathContext context(xmlXPathNewContext(doc));
  for (const auto& [prefix, uri] : prefixes) {
    xmlXPathRegisterNs(context.get(), vardex::xml::bytes(prefix), vardex::xml::bytes(uri));
  }
  Selection selection{
      vardex::xml::XPathObject(xmlXPathEval(vardex::xml::bytes(expression), context.get())), {}};
  if (selection.object && selection.object->nodesetval != nullptr) {
    const xmlNodeSet* set = selection.object->nodesetval;
    selection.nodes.assign(set->nodeTab, set->nodeTab + set->nodeNr);
  }
  return selection;
}

}  // namespace vardex_test
