// Linux and macOS: libxml2 converts every encoding the C library's iconv
// knows, so the module adds no code page of its own.
#include "platform/code_pages.h"

namespace vardex {

namespace platform {

const CodePage* code_page_named(const char*) { return nullptr; }

// Never reached: there is no code page to pass.
Conversion to_utf8(const CodePage&, const unsigned char*, size_t, unsigned char*, size_t) {
  return {0, 0, Converted::bad_input};
}

Conversion from_utf8(const CodePage&, const unsigned char*, size_t, unsigned char*, size_t) {
  return {0, 0, Converted::bad_input};
}

}  // namespace platform

}  // namespace vardex
