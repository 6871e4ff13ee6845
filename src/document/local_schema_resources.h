// Compiling a schema makes libxml2 load every schema it includes, imports or
// redefines through the process-wide entity loader, without the network ban
// that the schema file itself is parsed with, and lets a catalog rewrite a
// local name into a network one. For as long as a guard lives, only local
// files are loaded: a URL with any scheme but file is refused, catalogs are
// not consulted, and whether anything was refused is remembered.
#pragma once

#include <libxml/catalog.h>

#include "xml/entity_loader_guard.h"

namespace vardex {

// Whether a location libxml2 asks for is a local file: one without a scheme
// (a path, which libxml2 takes relative to the including schema), a file: URL,
// or a path that begins with a drive letter. A scheme is letters, digits, "+",
// "-" and "." after a letter, then a colon.
bool names_local_file(const char* url);

class LocalSchemaResources {
 public:
  LocalSchemaResources();
  ~LocalSchemaResources();
  LocalSchemaResources(const LocalSchemaResources&) = delete;
  LocalSchemaResources& operator=(const LocalSchemaResources&) = delete;

  // A schema that needed a refused resource is not the schema it says it is.
  // libxml2 may still compile it: whether an import that did not load is an
  // error or only a warning depends on the last error raised anywhere before.
  bool refused_any() const { return refused_; }

 private:
  bool refused_ = false;
  xmlCatalogAllow previousCatalogs_;
  EntityLoaderGuard loader_;
};

}  // namespace vardex
