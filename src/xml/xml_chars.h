// Whether text given by the caller can stand in a document as it is. libxml2
// stores and writes text byte for byte, so bytes that are not UTF-8, or
// characters that XML does not allow (most control characters), would reach
// the saved file and make a file that no parser reads back.
#pragma once

#include <string>

namespace vardex {

// Valid UTF-8 whose every character is an XML character: tab, line feed,
// carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 to U+10FFFF.
bool is_xml_character_data(const std::string& text);

}  // namespace vardex
