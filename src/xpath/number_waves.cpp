#include "xpath/number_waves.h"

#include "host/XOP.h"
#include "xml/error_collector.h"

namespace vardex {

namespace {

// As much of the first token that is no number as a reason quotes.
constexpr size_t kQuotedBytes = 40;

std::string tokens_text(size_t count) {
  return std::to_string(count) + (count == 1 ? " token" : " tokens");
}

// The first `bytes` bytes of `text` or fewer, never cutting a UTF-8 sequence.
std::string_view head_of(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

}  // namespace

void NotNumbers::add(std::string_view token, size_t point) {
  if (count++ != 0) return;
  firstPoint = point;
  first.assign(token.substr(0, kQuotedBytes + 1));
}

void NotNumbers::report(const char* function, size_t total) const {
  const std::string counted = std::to_string(count) + " of " + tokens_text(total) +
                              (count == 1 ? " is not a number" : " are not numbers");
  XOPNotice((std::string(function) + ": " + counted + " (NaN in W_xmlnumbers)\r").c_str());
  const std::string_view quoted = head_of(first, kQuotedBytes);
  ReportedError reason;
  reason.message = counted + " (NaN in W_xmlnumbers); the first, at point " +
                   std::to_string(firstPoint) + ": \"" + std::string(quoted) +
                   (quoted.size() < first.size() ? "...\"" : "\"");
  ErrorCollector reasons;
  reasons.add(std::move(reason));  // passes to the call's reports as the collector ends
}

}  // namespace vardex
