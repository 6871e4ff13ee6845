// libxml2 loads every external resource of a parse (the document itself, an
// external DTD subset, external entities, included schemas) through one
// process-wide entity loader. The guard installs a loader that asks a policy
// for each resource, for as long as the guard lives, and then restores the
// loader that was there before.
#pragma once

#include <libxml/parserInternals.h>

#include <functional>
#include <string>

namespace vardex {

class EntityLoaderGuard {
 public:
  // `allow` sees each URL libxml2 asks for; refused ones are not opened.
  explicit EntityLoaderGuard(std::function<bool(const char* url)> allow);
  ~EntityLoaderGuard();
  EntityLoaderGuard(const EntityLoaderGuard&) = delete;
  EntityLoaderGuard& operator=(const EntityLoaderGuard&) = delete;

 private:
  static xmlParserInputPtr load(const char* url, const char* id, xmlParserCtxtPtr context);

  std::function<bool(const char*)> allow_;
  xmlExternalEntityLoader previous_;
  EntityLoaderGuard* outer_;
};

}  // namespace vardex
