/*
 * Cuts the text into views in one pass from left to right, without copying a byte.
 */
#include "xpath/namespace_text.h"

namespace vardex {

NamespaceText read_namespace_text(std::string_view text) {
  NamespaceText reading;
  size_t cursor = 0;
  while (true) {
    cursor = text.find_first_not_of(' ', cursor);
    // Empty text, or spaces alone, ends here as valid with no bindings.
    if (cursor == std::string_view::npos) return reading;
    const size_t equals = text.find('=', cursor);
    if (equals == std::string_view::npos) {
      reading.valid = false;
      return reading;
    }
    const size_t uriStart = equals + 1;
    const size_t space = text.find(' ', uriStart);
    const size_t uriEnd = space == std::string_view::npos ? text.size() : space;
    // For "a=u b=v" the first round finds equals 1, uriStart 2 and uriEnd 3, and the next starts
    // at 4.
    reading.bindings.push_back(
        {text.substr(cursor, equals - cursor), text.substr(uriStart, uriEnd - uriStart)});
    if (space == std::string_view::npos) return reading;
    cursor = space + 1;
  }
}

}  // namespace vardex
