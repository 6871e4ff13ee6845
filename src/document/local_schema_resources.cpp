#include "document/local_schema_resources.h"

#include <libxml/uri.h>
#include <strings.h>

#include <cctype>

#include "platform/files.h"
#include "xml/xml_ptr.h"

namespace vardex {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The next name of a path and what follows it, separators before it skipped.
std::string next_name(const char*& p) {
  while (is_separator(*p)) ++p;
  const char* start = p;
  while (*p != '\0' && !is_separator(*p)) ++p;
  return std::string(start, p);
}

// The share whose server's name begins at `p` (after any separators), with
// the UNC path of what follows.
SchemaLocation share_at(const char* p) {
  while (is_separator(*p)) ++p;
  const char* server = p;
  const std::string serverName = next_name(p);
  const std::string share = next_name(p);
  return {SchemaLocation::kShare, lower(serverName + "/" + share), "//" + std::string(server)};
}

// A path as Windows reads it: one that begins with two separators names a
// server and a share, except \\?\ followed by a drive (a local path written
// past the length limit) and \\?\UNC\, which is a share again; \\.\ and other
// \\?\ forms are devices. POSIX reads two slashes as one, but a location is
// classed alike on every system, as the schema's author may have meant Windows.
SchemaLocation classify_path(const char* p) {
  if (!is_separator(p[0]) || !is_separator(p[1])) return {SchemaLocation::kLocalFile, {}, {}};
  if ((p[2] == '?' || p[2] == '.') && is_separator(p[3])) {
    const char* rest = p + 4;
    if (p[2] == '?' && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':')
      return {SchemaLocation::kLocalFile, {}, {}};
    if (p[2] == '?' && strncasecmp(rest, "UNC", 3) == 0 && is_separator(rest[3]))
      return share_at(rest + 4);
    return {SchemaLocation::kOther, {}, {}};
  }
  return share_at(p + 2);
}

// A location written as a path is opened as it is written.
SchemaLocation classify_written_path(const char* p) {
  SchemaLocation location = classify_path(p);
  location.uncPath.clear();
  return location;
}

}  // namespace

SchemaLocation classify_schema_location(const char* location) {
  const auto* c = reinterpret_cast<const unsigned char*>(location);
  if (!std::isalpha(*c)) return classify_written_path(location);
  while (std::isalnum(*c) || *c == '+' || *c == '-' || *c == '.') ++c;
  const auto schemeLength = c - reinterpret_cast<const unsigned char*>(location);
  if (*c != ':' || schemeLength == 1) return classify_written_path(location);
  if (schemeLength != 4 || strncasecmp(location, "file", 4) != 0)
    return {SchemaLocation::kOther, {}, {}};
  // libxml2 decodes a file: URL before it opens the file, so "%2F%2Fserver"
  // is a share as "//server" is.
  const xml::String decoded(
      reinterpret_cast<xmlChar*>(xmlURIUnescapeString(location + 5, -1, nullptr)));
  if (!decoded) return {SchemaLocation::kOther, {}, {}};
  const char* rest = reinterpret_cast<const char*>(decoded.get());
  if (rest[0] == '/' && rest[1] == '/') {
    // file://server/share/s.xsd; no host, or localhost, is this machine.
    const char* authority = rest + 2;
    const char* end = authority;
    while (*end != '\0' && !is_separator(*end)) ++end;
    const std::string host(authority, end);
    if (host.empty() || lower(host) == "localhost") return classify_path(end);
    return share_at(authority);
  }
  return classify_path(rest);
}

LocalSchemaResources::LocalSchemaResources(const std::string& schemaPath,
                                           const SchemaCopies& copies, ErrorCollector& reasons)
    : chosenShare_(classify_schema_location(schemaPath.c_str()).share),
      copies_(copies),
      reasons_(reasons),
      previousCatalogs_(xmlCatalogGetDefaults()),
      loader_([this](const char* url) {
        // Refused until a location is found: the guard refuses what throws.
        const bool before = refused_;
        refused_ = true;
        std::optional<std::string> location = location_to_load(url);
        refused_ = before || !location;
        return location;
      }) {
  xmlCatalogSetDefaults(XML_CATA_ALLOW_NONE);
}

LocalSchemaResources::~LocalSchemaResources() { xmlCatalogSetDefaults(previousCatalogs_); }

std::optional<std::string> LocalSchemaResources::location_to_load(const char* url) const {
  if (const auto copy = copies_.find(url); copy != copies_.end()) {
    // libxml2 says only that it failed to load the location.
    if (platform::can_read_file(copy->second)) return copy->second;
    tell([&] {
      return ReportedError{platform::described_path(copy->second),
                           0,
                           0,
                           XML_ERR_ERROR,
                           0,
                           platform::failure_text() + " (the local copy of " + url + ")"};
    });
    return std::nullopt;
  }
  const SchemaLocation location = classify_schema_location(url);
  if (location.kind == SchemaLocation::kLocalFile) return url;
  if (location.kind == SchemaLocation::kShare && !chosenShare_.empty() &&
      location.share == chosenShare_)
    return location.uncPath.empty() ? url : location.uncPath;
  // libxml2 would call the schema invalid, or only warn, and never say why.
  tell([&] {
    return ReportedError{{},
                         0,
                         0,
                         XML_ERR_ERROR,
                         0,
                         std::string(url) +
                             " was not fetched: schemas are read from local files only; save a "
                             "copy and name it in XMLschemaValidateWith's locations"};
  });
  return std::nullopt;
}

}  // namespace vardex
