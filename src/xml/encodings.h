// The encodings the module reads and writes: libxml2's own (built in, and
// through iconv where libxml2 has it) and, for those it has no converter
// for, the system's code pages (platform/code_pages.h; Windows, whose
// libxml2 has no iconv). libxml2 2.15.4 takes such a converter only where a
// caller hands it over: a parser context (xmlCtxtSetCharEncConvImpl) and a
// handler made by name (xmlCreateCharEncodingHandler). Its writer
// (xmlSaveToIO with an encoding name) and its text reader (xmlReaderForIO)
// look up libxml2's own converters alone, so the module converts for them
// (serialise_document.cpp, parse_document.cpp).
#pragma once

#include <libxml/encoding.h>
#include <libxml/xmlerror.h>

#include "xml/xml_ptr.h"

namespace vardex {

namespace xml {

// The conversion hook for a parser context: libxml2's own converter for
// `name` where it has one, else the system's code page.
xmlParserErrors find_encoding(void* unused, const char* name, xmlCharEncFlags flags,
                              xmlCharEncodingHandler** out);

// The converter a parser context with that hook uses for `name`, for the
// directions `flags` asks for; null for UTF-8, which needs none, and for an
// encoding nothing converts.
EncodingHandler open_encoding(const char* name, xmlCharEncFlags flags);

// Whether only the system's code pages convert `name`, so that the parts of
// libxml2 that take no hook cannot.
bool only_code_pages_convert(const char* name);

}  // namespace xml

}  // namespace vardex
