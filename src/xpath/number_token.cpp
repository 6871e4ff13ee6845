#include "xpath/number_token.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace vardex {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// An exponent past this puts any mantissa a token can hold out of range
// either way; counting on would only risk overflowing the count.
constexpr int64_t kExponentCap = int64_t{1} << 40;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The power of ten of the first nonzero digit of the unsigned number text
// [at, end), which from_chars has found to be of xs:double's form and out of
// range: positive for a number too large, negative for one too small.
int64_t decimal_magnitude(const char* at, const char* end) {
  int64_t integerDigits = 0, firstNonzero = -1, digits = 0;
  for (; at < end && is_digit(*at); ++at, ++integerDigits, ++digits)
    if (firstNonzero < 0 && *at != '0') firstNonzero = digits;
  if (at < end && *at == '.') {
    for (++at; at < end && is_digit(*at); ++at, ++digits)
      if (firstNonzero < 0 && *at != '0') firstNonzero = digits;
  }
  int64_t exponent = 0;
  if (at < end && (*at == 'e' || *at == 'E')) {
    ++at;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '+' || *at == '-')) ++at;
    for (; at < end && is_digit(*at); ++at)
      if (exponent < kExponentCap) exponent = exponent * 10 + (*at - '0');
    if (negative) exponent = -exponent;
  }
  return integerDigits - firstNonzero - 1 + exponent;
}

}  // namespace

bool read_number(std::string_view token, double* value) {
  *value = kNaN;
  const char* at = token.data();
  const char* end = at + token.size();
  while (at < end && is_space(*at)) ++at;
  while (end > at && is_space(end[-1])) --end;
  if (at == end) return false;
  const std::string_view text(at, static_cast<size_t>(end - at));
  if (text == "NaN") return true;
  const bool negative = *at == '-';
  const char* unsignedAt = negative || *at == '+' ? at + 1 : at;
  // What follows the sign decides the form: digits or a point, read by
  // from_chars, whose general format reads exactly xs:double's decimal form
  // when it reads the text whole (without the plus sign, which it does not
  // take); or a special value, which xs:double spells one way only, where
  // from_chars would also take inf, nan and infinity in any case.
  if (unsignedAt == end || (!is_digit(*unsignedAt) && *unsignedAt != '.')) {
    if (std::string_view(unsignedAt, static_cast<size_t>(end - unsignedAt)) != "INF") return false;
    *value = negative ? -kInfinity : kInfinity;
    return true;
  }
  double read = 0;
  const std::from_chars_result result = std::from_chars(negative ? at : unsignedAt, end, read);
  if (result.ptr != end) return false;
  if (result.ec == std::errc::result_out_of_range) {
    const double beyond = decimal_magnitude(unsignedAt, end) > 0 ? kInfinity : 0.0;
    *value = negative ? -beyond : beyond;
    return true;
  }
  if (result.ec != std::errc()) return false;
  *value = read;
  return true;
}

}  // namespace vardex
