// Compiling a schema makes libxml2 load every schema it includes, imports or
// redefines through the process-wide entity loader, without the network ban
// that the schema file itself is parsed with, and lets a catalog rewrite a
// local name into a network one. For as long as a guard lives, only local
// files are loaded: a URL with any scheme but file is refused, and so is a
// file on a network share (on Windows opening one connects to the server it
// names and hands it the user's credentials) unless it lies on the share of
// the schema the user chose; catalogs are not consulted, and whether anything
// was refused is remembered. A location the user has a local copy of
// (XMLschemaValidateWith's locations) is read from that copy instead.
#pragma once

#include <libxml/catalog.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "xml/entity_loader_guard.h"
#include "xml/error_collector.h"

namespace vardex {

// What a location libxml2 asks for names. A scheme is letters, digits, "+",
// "-" and "." after a letter, then a colon; no scheme has one letter, so that
// is a Windows drive (C:\data\s.xsd, C:/data/s.xsd, d:s.xsd).
struct SchemaLocation {
  enum Kind {
    kLocalFile,  // a path, a drive path, file:///..., file://localhost/..., \\?\C:\...
    kShare,      // a UNC path in any spelling, or a file: URL with a host
    kOther,      // any other scheme, or a device path (\\.\...)
  } kind;
  // For a share, "server/share" in lower case (Windows compares both names
  // without regard to case); else empty.
  std::string share;
  // For a share named by a file: URL, the same file as a UNC path
  // (//server/share/...), which libxml2 is given to open; else empty, and the
  // location opens as it is. libxml2 2.15.4 opens file://server/share/s.xsd,
  // file:////server/... and file://localhost//server/... as the path
  // /server/share/s.xsd, on Windows on the current drive.
  std::string uncPath;
};
SchemaLocation classify_schema_location(const char* location);

// Local copies of schemas: the path of each, by the location (a URL as a
// schemaLocation names it) it stands in for.
using SchemaCopies = std::unordered_map<std::string, std::string>;

class LocalSchemaResources {
 public:
  // `schemaPath` is the schema the user named: what lies on its share, if it
  // is on one, may be loaded too. Each refusal, and each copy that cannot be
  // opened, is told to `reasons` as a reason of its own.
  LocalSchemaResources(const std::string& schemaPath, const SchemaCopies& copies,
                       ErrorCollector& reasons);
  ~LocalSchemaResources();
  LocalSchemaResources(const LocalSchemaResources&) = delete;
  LocalSchemaResources& operator=(const LocalSchemaResources&) = delete;

  // A schema that needed a refused resource is not the schema it says it is.
  // libxml2 may still compile it: whether an import that did not load is an
  // error or only a warning depends on the last error raised anywhere before.
  bool refused_any() const { return refused_; }

 private:
  // Where libxml2 is to load `url` from, or nullopt when it is refused.
  std::optional<std::string> location_to_load(const char* url) const;
  // Keeps the reason `make` gives. Called from inside libxml2, so nothing may
  // escape: without memory for it, the reason is not told.
  template <typename Make>
  void tell(Make make) const noexcept {
    try {
      reasons_.add(make());
    } catch (...) {
    }
  }

  bool refused_ = false;
  std::string chosenShare_;
  const SchemaCopies& copies_;
  ErrorCollector& reasons_;
  xmlCatalogAllow previousCatalogs_;
  EntityLoaderGuard loader_;
};

}  // namespace vardex
