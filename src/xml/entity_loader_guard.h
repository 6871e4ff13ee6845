// libxml2 loads every external resource of a parse (a document it opens by
// name, an external DTD subset, external entities, included schemas) through
// one process-wide entity loader. The guard installs a loader that asks a
// policy for each resource, for as long as the guard lives, and then restores
// the loader that was there before.
#pragma once

#include <libxml/parserInternals.h>

#include <functional>
#include <optional>
#include <string>

namespace vardex {

class EntityLoaderGuard {
 public:
  // `locate` sees each URL libxml2 asks for and answers where the former
  // loader is to load it from (the URL itself, or the same file in a spelling
  // that libxml2 opens as meant), or nullopt to refuse it: it is not opened.
  using Locate = std::function<std::optional<std::string>(const char* url)>;
  explicit EntityLoaderGuard(Locate locate);
  ~EntityLoaderGuard();
  EntityLoaderGuard(const EntityLoaderGuard&) = delete;
  EntityLoaderGuard& operator=(const EntityLoaderGuard&) = delete;

 private:
  static xmlParserInputPtr load(const char* url, const char* id, xmlParserCtxtPtr context);

  Locate locate_;
  xmlExternalEntityLoader previous_;
  EntityLoaderGuard* outer_;
};

}  // namespace vardex
