/*
 * Formats doubles and counts as text; exact_number tests each attempt by reading it back.
 */
#include "number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace xophost::cli {

std::string igor_number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string exact_number(double value) {
  char text[40];
  // 0.1 passes at 15 digits, 1.0/3 at 16, and 0.1 + 0.2 needs 17, which suffice for any finite
  // double.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string count_of(long long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace xophost::cli
