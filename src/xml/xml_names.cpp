#include "xml/xml_names.h"

#include <libxml/tree.h>

#include "xml/xml_chars.h"
#include "xml/xml_ptr.h"

namespace vardex {

// libxml2's name checks read a byte that is not UTF-8 as a Latin-1 letter, so
// the text is checked for UTF-8 first.
bool is_ncname(const std::string& name) {
  return name.size() <= kLongestName && is_xml_character_data(name) &&
         xmlValidateNCName(xml::bytes(name), 0) == 0;
}

std::optional<QualifiedName> qualified_name(const std::string& name) {
  const size_t colon = name.find(':');
  if (colon == std::string::npos) {
    if (!is_ncname(name)) return std::nullopt;
    return QualifiedName{"", name};
  }
  QualifiedName split{name.substr(0, colon), name.substr(colon + 1)};
  if (!is_ncname(split.prefix) || !is_ncname(split.local)) return std::nullopt;
  return split;
}

}  // namespace vardex
