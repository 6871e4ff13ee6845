#include "document/local_schema_resources.h"

#include <strings.h>
#include <cctype>

namespace vardex {

bool names_local_file(const char* url) {
  const auto* c = reinterpret_cast<const unsigned char*>(url);
  if (!std::isalpha(*c)) return true;
  while (std::isalnum(*c) || *c == '+' || *c == '-' || *c == '.') ++c;
  if (*c != ':') return true;
  const auto schemeLength = c - reinterpret_cast<const unsigned char*>(url);
  // No scheme has one letter: that is a Windows drive (C:\data\s.xsd, C:/data/s.xsd).
  if (schemeLength == 1) return true;
  return schemeLength == 4 && strncasecmp(url, "file", 4) == 0;
}

LocalSchemaResources::LocalSchemaResources()
    : previousCatalogs_(xmlCatalogGetDefaults()), loader_([this](const char* url) {
        if (names_local_file(url)) return true;
        refused_ = true;
        return false;
      }) {
  xmlCatalogSetDefaults(XML_CATA_ALLOW_NONE);
}

LocalSchemaResources::~LocalSchemaResources() { xmlCatalogSetDefaults(previousCatalogs_); }

}  // namespace vardex
