#include "xml/encodings.h"

#include "platform/code_pages.h"

namespace vardex {

namespace xml {

namespace {

// The system's code page for `name`, under its own names or under the name
// libxml2 gives an alias of its own (sjis and x-euc-jp are libxml2's names
// for Shift_JIS and EUC-JP).
const platform::CodePage* code_page_for(const char* name) {
  if (const platform::CodePage* page = platform::code_page_named(name)) return page;
  const xmlCharEncoding known = xmlParseCharEncoding(name);
  const char* libxml2Name = known > 0 ? xmlGetCharEncodingName(known) : nullptr;
  return libxml2Name != nullptr ? platform::code_page_named(libxml2Name) : nullptr;
}

using Converter = platform::Conversion (*)(const platform::CodePage&, const unsigned char*, size_t,
                                           unsigned char*, size_t);

// A conversion function for libxml2, with the code page as its context.
// libxml2 checks itself whether a character was left cut off at the end of
// the input (`flush`), and starts the writing side with a call without
// input.
template <Converter convert>
xmlCharEncError convert_for_libxml2(void* page, unsigned char* out, int* outlen,
                                    const unsigned char* in, int* inlen, int /* flush */) {
  platform::Conversion done;
  if (in != nullptr)
    done = convert(*static_cast<const platform::CodePage*>(page), in, static_cast<size_t>(*inlen),
                   out, static_cast<size_t>(*outlen));
  *inlen = static_cast<int>(done.read);
  *outlen = static_cast<int>(done.written);
  switch (done.outcome) {
    case platform::Converted::whole: return XML_ENC_ERR_SUCCESS;
    case platform::Converted::bad_input: return XML_ENC_ERR_INPUT;
    case platform::Converted::no_room: return XML_ENC_ERR_SPACE;
  }
  return XML_ENC_ERR_INTERNAL;
}

}  // namespace

xmlParserErrors find_encoding(void*, const char* name, xmlCharEncFlags flags,
                              xmlCharEncodingHandler** out) {
  const xmlParserErrors own = xmlCreateCharEncodingHandler(name, flags, nullptr, nullptr, out);
  if (own != XML_ERR_UNSUPPORTED_ENCODING) return own;
  const platform::CodePage* page = code_page_for(name);
  if (page == nullptr) return own;
  // The code page is the converters' context: a table entry, which lives as
  // long as the module, so nothing needs freeing.
  void* context = const_cast<platform::CodePage*>(page);
  return xmlCharEncNewCustomHandler(
      name, (flags & XML_ENC_INPUT) ? &convert_for_libxml2<&platform::to_utf8> : nullptr,
      (flags & XML_ENC_OUTPUT) ? &convert_for_libxml2<&platform::from_utf8> : nullptr, nullptr,
      context, context, out);
}

EncodingHandler open_encoding(const char* name, xmlCharEncFlags flags) {
  xmlCharEncodingHandler* handler = nullptr;
  if (xmlCreateCharEncodingHandler(name, flags, &find_encoding, nullptr, &handler) != XML_ERR_OK)
    return nullptr;
  return EncodingHandler(handler);
}

bool only_code_pages_convert(const char* name) {
  xmlCharEncodingHandler* own = nullptr;
  const xmlParserErrors found = xmlCreateCharEncodingHandler(
      name, static_cast<xmlCharEncFlags>(XML_ENC_INPUT | XML_ENC_OUTPUT), nullptr, nullptr, &own);
  xmlCharEncCloseFunc(own);
  return found == XML_ERR_UNSUPPORTED_ENCODING && code_page_for(name) != nullptr;
}

}  // namespace xml

}  // namespace vardex
