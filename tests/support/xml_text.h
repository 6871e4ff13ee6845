// Helpers for suites that work on libxml2 documents directly: inline
// documents, nodes picked by XPath, and libxml2 allocations made to fail.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <string>
#include <vector>

#include "xml_ptr.h"

namespace vardex_test {

// Parses `text` without touching the network; entity references stay in the
// tree as nodes. Null when the text is not well-formed.
inline xml::Doc parse_xml(const std::string& text) {
  return xml::Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "inline.xml", nullptr,
                                XML_PARSE_NONET));
}

// The nodes `expression` selects in `doc` (prefixes bound as given). The
// object owns copies of namespace nodes, so it is handed back as well.
struct Selection {
  xml::XPathObject object;
  std::vector<xmlNode*> nodes;
};
inline Selection select(xmlDoc* doc, const std::string& expression,
                        const std::vector<std::pair<std::string, std::string>>& prefixes = {}) {
  xml::XPathContext context(xmlXPathNewContext(doc));
  for (const auto& [prefix, uri] : prefixes) {
    xmlXPathRegisterNs(context.get(), xml::bytes(prefix), xml::bytes(uri));
  }
  Selection selection{xml::XPathObject(xmlXPathEval(xml::bytes(expression), context.get())), {}};
  if (selection.object && selection.object->nodesetval != nullptr) {
    const xmlNodeSet* set = selection.object->nodesetval;
    selection.nodes.assign(set->nodeTab, set->nodeTab + set->nodeNr);
  }
  return selection;
}

// While alive, makes the nth call (1 = the next one) of libxml2's xmlMalloc or
// of its xmlMallocAtomic fail; every other call goes to the allocator that was
// installed before.
class FailingXmlAllocation {
 public:
  enum Which { malloc_call, atomic_call };
  FailingXmlAllocation(Which which, int nth) {
    xmlGcMemGet(&saved_.free, &saved_.malloc, &saved_.atomic, &saved_.realloc, &saved_.strdup);
    active() = {which, nth, saved_};
    xmlGcMemSetup(saved_.free, &plain, &atomic, saved_.realloc, saved_.strdup);
  }
  ~FailingXmlAllocation() {
    xmlGcMemSetup(saved_.free, saved_.malloc, saved_.atomic, saved_.realloc, saved_.strdup);
  }
  FailingXmlAllocation(const FailingXmlAllocation&) = delete;
  FailingXmlAllocation& operator=(const FailingXmlAllocation&) = delete;

 private:
  struct Functions {
    xmlFreeFunc free;
    xmlMallocFunc malloc;
    xmlMallocFunc atomic;
    xmlReallocFunc realloc;
    xmlStrdupFunc strdup;
  };
  struct Plan {
    Which which;
    int remaining;
    Functions real;
  };
  static Plan& active() {
    static Plan plan;
    return plan;
  }
  static bool fails(Which which) {
    return active().which == which && active().remaining > 0 && --active().remaining == 0;
  }
  static void* plain(size_t size) { return fails(malloc_call) ? nullptr : active().real.malloc(size); }
  static void* atomic(size_t size) { return fails(atomic_call) ? nullptr : active().real.atomic(size); }

  Functions saved_{};
};

}  // namespace vardex_test
