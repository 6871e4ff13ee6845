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

// The decimal magnitude of the unsigned number text [at, end) in xs:double's
// form (the power of ten of its first nonzero digit), or false when the text
// is not of that form. A value of zero digits has no magnitude, and reads
// without leaving the range, so any magnitude does for it.
bool decimal_magnitude(const char* at, const char* end, int64_t* magnitude) {
  int64_t integerDigits = 0, fractionDigits = 0, firstNonzero = -1, digits = 0;
  for (; at < end && is_digit(*at); ++at, ++integerDigits, ++digits)
    if (firstNonzero < 0 && *at != '0') firstNonzero = digits;
  if (at < end && *at == '.') {
    for (++at; at < end && is_digit(*at); ++at, ++fractionDigits, ++digits)
      if (firstNonzero < 0 && *at != '0') firstNonzero = digits;
  }
  if (integerDigits + fractionDigits == 0) return false;
  int64_t exponent = 0;
  if (at < end && (*at == 'e' || *at == 'E')) {
    ++at;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '+' || *at == '-')) ++at;
    if (at == end) return false;
    for (; at < end && is_digit(*at); ++at)
      if (exponent < kExponentCap) exponent = exponent * 10 + (*at - '0');
    if (negative) exponent = -exponent;
  }
  if (at != end) return false;
  *magnitude = firstNonzero < 0 ? 0 : integerDigits - firstNonzero - 1 + exponent;
  return true;
}

}  // namespace

bool read_number(std::string_view token, double* value) {
  *value = kNaN;
  const char* at = token.data();
  const char* end = at + token.size();
  while (at < end && is_space(*at)) ++at;
  while (end > at && is_space(end[-1])) --end;
  const std::string_view text(at, static_cast<size_t>(end - at));
  if (text == "NaN") return true;
  const bool negative = !text.empty() && text.front() == '-';
  const char* unsignedAt = !text.empty() && (negative || text.front() == '+') ? at + 1 : at;
  if (std::string_view(unsignedAt, static_cast<size_t>(end - unsignedAt)) == "INF") {
    *value = negative ? -kInfinity : kInfinity;
    return true;
  }
  int64_t magnitude = 0;
  if (!decimal_magnitude(unsignedAt, end, &magnitude)) return false;
  // from_chars takes a minus sign but no plus; what it reads is already known
  // to be of xs:double's form, which its general format reads whole.
  double read = 0;
  const std::from_chars_result result = std::from_chars(negative ? at : unsignedAt, end, read);
  if (result.ec == std::errc::result_out_of_range) {
    const double beyond = magnitude > 0 ? kInfinity : 0.0;
    *value = negative ? -beyond : beyond;
    return true;
  }
  if (result.ec != std::errc() || result.ptr != end) return false;
  *value = read;
  return true;
}

}  // namespace vardex
