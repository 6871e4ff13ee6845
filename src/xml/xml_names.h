// Names as XML with namespaces reads them. A document is saved and read again
// by a namespace-aware parser, so a name given by the caller must be one that
// parser reads the same way: a local name, or one prefix and a local name.
#pragma once

#include <optional>
#include <string>

namespace vardex {

// A name without a colon (NCName), as UTF-8 made of XML characters.
bool is_ncname(const std::string& name);

// A name split at its colon; `prefix` is empty when it has none.
struct QualifiedName {
  std::string prefix;
  std::string local;
};

// `name` split, when it is a local name or prefix:local (each part an
// NCName); nothing for any other text, such as a:b:c, :a or a:.
std::optional<QualifiedName> qualified_name(const std::string& name);

}  // namespace vardex
