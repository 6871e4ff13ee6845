/*
 * Builds JSON text: json_value picks json_number or json_string by the type the value holds, and
 * each returns a complete JSON value, with its quotes where it needs them. Control characters are
 * escaped, so a result never holds a raw line break.
 */
#include "json_text.h"

#include <cmath>
#include <cstdio>

#include "number_format.h"
#include "utf8.h"

namespace xophost::cli {

std::string json_string(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  out += '"';
  char escape[8];
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const size_t length = utf8_sequence_length(bytes, i);
    if (length == 0) {
      std::snprintf(escape, sizeof escape, "\\udc%02x", c);
      out += escape;
      ++i;
      continue;
    }
    if (length > 1) {
      out.append(bytes, i, length);
      i += length;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
  return out;
}

std::string json_number(double value) {
  if (std::isnan(value)) return "\"NaN\"";
  if (std::isinf(value)) return value > 0 ? "\"Inf\"" : "\"-Inf\"";
  return exact_number(value);
}

std::string json_value(const Value& value) {
  if (const double* number = std::get_if<double>(&value)) return json_number(*number);
  const auto& text = std::get<std::optional<std::string>>(value);
  // An empty optional is the null string, which stays distinct from a string of no bytes, written
  // as "".
  return text ? json_string(*text) : "null";
}

}  // namespace xophost::cli
