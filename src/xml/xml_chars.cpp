#include "xml/xml_chars.h"

namespace vardex {

namespace {

bool is_xml_char(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Decodes the character at `at` strictly: a lead byte of its length, the
// continuation bytes it needs, no overlong form. libxml2's own decoder takes
// a lone continuation byte for the lead of a two-byte character.
bool next_char(const unsigned char*& at, const unsigned char* end, char32_t& c) {
  const unsigned char lead = *at;
  int continuations;
  char32_t least;
  if (lead < 0x80) {
    c = lead;
    ++at;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    continuations = 1, least = 0x80, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    continuations = 2, least = 0x800, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    continuations = 3, least = 0x10000, c = lead & 0x07;
  } else {
    return false;
  }
  if (end - at <= continuations) return false;
  for (int i = 1; i <= continuations; ++i) {
    if ((at[i] & 0xC0) != 0x80) return false;
    c = (c << 6) | (at[i] & 0x3F);
  }
  at += continuations + 1;
  return c >= least;
}

}  // namespace

bool is_xml_character_data(const std::string& text) {
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = at + text.size();
  while (at < end) {
    char32_t c;
    if (!next_char(at, end, c) || !is_xml_char(c)) return false;
  }
  return true;
}

}  // namespace vardex
