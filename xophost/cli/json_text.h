// JSON text for the transcript. Strings are taken as bytes: valid UTF-8 passes
// through, and each byte that is not part of a valid UTF-8 sequence becomes
// the escape \udc80 to \udcff (0xDC00 + the byte), so a reader that decodes
// with surrogate escapes gets the exact bytes back.
#pragma once

#include <string>

#include "xophost/host.h"

namespace xophost::cli {

std::string json_string(const std::string& bytes);
// A number as a JSON number; NaN, Inf and -Inf as the strings "NaN", "Inf", "-Inf".
std::string json_number(double value);
// A number, a string, or null for Igor's null string.
std::string json_value(const Value& value);

}  // namespace xophost::cli
