// Conversion between UTF-8 and the system's own code pages, for the encodings
// libxml2 cannot convert by itself. One file per system implements it:
// code_pages_windows.cpp converts through MultiByteToWideChar and
// WideCharToMultiByte (libxml2 for Windows is built without iconv);
// code_pages_posix.cpp knows no code page, since libxml2 converts through the C
// library's iconv on Linux and macOS.
#pragma once

#include <cstddef>

namespace vardex {

namespace platform {

// One of the system's code pages, with the rules an encoding name adds to it.
struct CodePage;

// The code page an encoding name stands for (IANA names and common aliases,
// in any case), or null when the system has none for it.
const CodePage* code_page_named(const char* name);

enum class Converted {
  whole,      // every whole character of the input was converted
  bad_input,  // stopped at a character the other side cannot hold
  no_room,    // stopped at a character the output had no room for
};

struct Conversion {
  size_t read = 0;  // bytes taken from the input: whole characters only
  size_t written = 0;
  Converted outcome = Converted::whole;
};

// Text in `page` to UTF-8. A character cut off by the end of the input is
// left unread (its rest comes with the next call). A byte sequence the code
// page does not define is bad input, never a replacement character.
Conversion to_utf8(const CodePage& page, const unsigned char* in, size_t inSize, unsigned char* out,
                   size_t outSize);

// UTF-8 to text in `page`. A character the code page lacks is bad input: it
// is never replaced by a similar one or by a default character.
Conversion from_utf8(const CodePage& page, const unsigned char* in, size_t inSize,
                     unsigned char* out, size_t outSize);

}  // namespace platform

}  // namespace vardex
