// Reading of a locations text, XMLschemaValidateWith's list of local copies:
// URL=path pairs separated by spaces. Kept free of libxml2 so that it can be
// checked on its own.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vardex {

struct SchemaLocationCopy {
  std::string_view url;
  std::string_view path;
};

// A pair starts at the first non-space and at each word after a space that
// begins with a scheme (two or more letters, digits, "+", "-" or "." after a
// letter, then ":") and reaches an "=" before any space. Its URL is that word
// up to the "=" (a URL with "=" in it cannot be named); its path runs on to
// the next pair's start, spaces inside it included (Igor for macOS names
// every file "Macintosh HD:..."), without the spaces at its end. Nullopt for
// a text whose first word starts no pair, or a pair without a path; an empty
// text, or one of spaces only, names no copy. The views point into `text`.
std::optional<std::vector<SchemaLocationCopy>> read_schema_locations(std::string_view text);

}  // namespace vardex
