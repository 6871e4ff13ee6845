#include "store/parse_document.h"

#include <libxml/parser.h>

#include "store/entity_loader_guard.h"

xml::Doc parse_document(const char* path) {
  // libxml2 asks the loader for the file itself first; every later request
  // is for something the document refers to, and is refused.
  bool documentLoaded = false;
  bool refused = false;
  xml::Doc doc;
  {
    const EntityLoaderGuard onlyTheFile([&](const char*) {
      if (!documentLoaded) return documentLoaded = true;
      refused = true;
      return false;
    });
    doc.reset(xmlReadFile(path, nullptr, XML_PARSE_NOENT | XML_PARSE_NONET));
  }
  if (refused) doc.reset();
  return doc;
}
