// Fuzz target for read_number: a token is a number exactly when it is one in
// xs:double's lexical form (a regular expression written from that form, with
// the whitespace around it dropped), and then its value is the C library's
// strtod of the same text, bit for bit: correctly rounded, overflow to an
// infinity and underflow to a zero or a denormal, with the token's sign. Any
// other token reads as NaN.
//
// Input: the token's bytes.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "fuzz_input.h"
#include "xpath/number_token.h"

using namespace vardex;

namespace {

// Longer tokens are read all the same; the regular expression is only the
// judge of short ones, as its matching is slow.
constexpr size_t kJudgedBytes = 256;

bool is_xs_double(const std::string& token) {
  static const std::regex form(
      "[ \t\r\n]*([+-]?(([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?|INF)|NaN)[ \t\r\n]*");
  return std::regex_match(token, form);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const std::string token = input.rest();
  double value = 0;
  const bool number = read_number(token, &value);
  if (!number)
    fuzz::require(std::isnan(value), "a token that is no number reads as other than NaN");
  if (token.size() > kJudgedBytes) return 0;
  fuzz::require(number == is_xs_double(token),
                number ? "a token outside xs:double's form reads as a number"
                       : "a token of xs:double's form reads as no number");
  if (!number) return 0;
  const double expected = std::strtod(token.c_str(), nullptr);
  if (std::isnan(expected)) {
    fuzz::require(std::isnan(value), "NaN reads as a number");
  } else {
    fuzz::require(same_bits(value, expected), "a number reads otherwise than strtod reads it");
  }
  return 0;
}
