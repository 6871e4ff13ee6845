#include "document/backslash_schema_locations.h"

#include <libxml/uri.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "platform/files.h"
#include "xml/xml_ptr.h"

namespace vardex {

namespace {

const char* const kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

bool names_another_schema(const xmlNode* node) {
  if (node->type != XML_ELEMENT_NODE || node->ns == nullptr ||
      !xmlStrEqual(node->ns->href, BAD_CAST kSchemaNamespace))
    return false;
  for (const char* name : {"include", "import", "redefine", "override"})
    if (xmlStrEqual(node->name, BAD_CAST name)) return true;
  return false;
}

// A path with backslashes as a URI reference that names the same file, or
// nullopt when memory ran out.
std::optional<std::string> uri_of_path(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  const xml::String escaped(xmlURIEscapeStr(BAD_CAST path.c_str(), BAD_CAST "/:"));
  if (!escaped) return std::nullopt;
  const std::string reference(reinterpret_cast<const char*>(escaped.get()));
  // "C:/data" would read as a URI of the scheme "c", which libxml2 leaves
  // escaped.
  const bool drive = std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
  return drive ? "file:///" + reference : reference;
}

}  // namespace

LocationRewrite write_backslash_locations_as_uris(xmlDoc* schema) {
  const xmlNode* root = xmlDocGetRootElement(schema);
  LocationRewrite result = LocationRewrite::kUnchanged;
  if (!platform::backslash_separates_names() || root == nullptr) return result;
  // Only children of xs:schema name other schemas.
  for (xmlNode* child = root->children; child != nullptr; child = child->next) {
    if (!names_another_schema(child)) continue;
    const xml::String location(xmlGetNoNsProp(child, BAD_CAST "schemaLocation"));
    if (!location || std::strchr(reinterpret_cast<const char*>(location.get()), '\\') == nullptr)
      continue;
    const auto uri = uri_of_path(reinterpret_cast<const char*>(location.get()));
    if (!uri || xmlSetProp(child, BAD_CAST "schemaLocation", BAD_CAST uri->c_str()) == nullptr)
      return LocationRewrite::kOutOfMemory;
    result = LocationRewrite::kRewritten;
  }
  return result;
}

}  // namespace vardex
