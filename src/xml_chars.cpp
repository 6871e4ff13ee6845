/*
 * Checks text one character at a time with libxml2's decoder, stopping at the first that is
 * malformed, overlong or not allowed in XML; empty text passes.
 */
#include "xml_chars.h"

#include <libxml/xmlstring.h>

#include <climits>

namespace {

bool is_xml_char(int c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// libxml2 decodes a character written with more bytes than it needs.
bool is_overlong(int c, int length) {
  // The bytes C1 81 decode to 0x41 with length 2, which is refused here although 0x41 itself is
  // allowed.
  return (length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
}

}  // namespace

bool is_xml_character_data(const std::string& text) {
  const auto* at = reinterpret_cast<const xmlChar*>(text.data());
  size_t left = text.size();
  while (left > 0) {
    int length = left > INT_MAX ? INT_MAX : static_cast<int>(left);
    // `length` goes in as the bytes available and comes back as the bytes the character took.
    const int c = xmlGetUTF8Char(at, &length);
    if (c < 0 || !is_xml_char(c) || is_overlong(c, length)) return false;
    at += length;
    left -= static_cast<size_t>(length);
  }
  return true;
}
