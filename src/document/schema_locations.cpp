#include "document/schema_locations.h"

#include <cctype>

namespace vardex {

namespace {

bool scheme_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Where the "=" of a pair starting at `start` is, or npos when none starts there.
size_t equals_of_pair_at(std::string_view text, size_t start) {
  if (!std::isalpha(static_cast<unsigned char>(text[start]))) return std::string_view::npos;
  size_t end = start + 1;
  while (end < text.size() && scheme_char(text[end])) ++end;
  if (end - start < 2 || end == text.size() || text[end] != ':') return std::string_view::npos;
  const size_t equals = text.find_first_of("= ", end);
  return equals != std::string_view::npos && text[equals] == '=' ? equals : std::string_view::npos;
}

}  // namespace

std::optional<std::vector<SchemaLocationCopy>> read_schema_locations(std::string_view text) {
  std::vector<SchemaLocationCopy> copies;
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return copies;
  size_t equals = equals_of_pair_at(text, start);
  while (equals != std::string_view::npos) {
    // The next pair's start: each word after a space is looked at once.
    size_t next = std::string_view::npos;
    size_t nextEquals = std::string_view::npos;
    for (size_t space = text.find(' ', equals); space != std::string_view::npos;
         space = text.find(' ', next)) {
      next = text.find_first_not_of(' ', space);
      if (next == std::string_view::npos) break;
      nextEquals = equals_of_pair_at(text, next);
      if (nextEquals != std::string_view::npos) break;
    }
    if (nextEquals == std::string_view::npos) next = text.size();
    size_t pathEnd = next;
    while (pathEnd > equals + 1 && text[pathEnd - 1] == ' ') --pathEnd;
    if (pathEnd == equals + 1) return std::nullopt;
    copies.push_back(
        {text.substr(start, equals - start), text.substr(equals + 1, pathEnd - equals - 1)});
    start = next;
    equals = nextEquals;
  }
  if (start != text.size()) return std::nullopt;  // the first word starts no pair
  return copies;
}

}  // namespace vardex
