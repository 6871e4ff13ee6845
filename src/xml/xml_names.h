// Names as XML with namespaces reads them. A document is saved and read again
// by a namespace-aware parser, so a name given by the caller must be one that
// parser reads the same way: a local name, or one prefix and a local name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vardex {

// The longest name, in bytes, the reading rule reads (each part of a prefixed
// name alike): libxml2 2.15.4 with its huge-document option refuses a longer
// one. A longer name would save and never open again.
constexpr size_t kLongestName = 10000000;

// A name without a colon (NCName), as UTF-8 made of XML characters, no longer
// than the reading rule reads.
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
