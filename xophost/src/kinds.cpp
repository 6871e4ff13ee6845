/*
 * Tells number values from string values and names the two kinds for messages.
 */
#include "xophost/host.h"

namespace xophost {

const char* kind_name(Kind kind) { return kind == Kind::number ? "number" : "string"; }

// A null string still counts as a string.
Kind kind_of(const Value& value) {
  return std::holds_alternative<double>(value) ? Kind::number : Kind::string;
}

}  // namespace xophost
