#include "xpath/tokenize.h"

namespace vardex {

DelimiterSet::DelimiterSet(const char* bytes, int32_t length) {
  for (int32_t i = 0; bytes != nullptr && i < length; ++i) {
    isDelimiter_[static_cast<unsigned char>(bytes[i])] = true;
  }
}

void Tokenize(const char* text, uint64_t length, std::vector<std::string_view>& tokens,
              const DelimiterSet& delimiters) {
  tokens.clear();
  const auto isDelimiter = [&](uint64_t at) {
    return delimiters.contains(static_cast<unsigned char>(text[at]));
  };
  uint64_t at = 0;
  while (true) {
    while (at < length && isDelimiter(at)) ++at;
    if (at == length) return;
    const uint64_t start = at;
    while (at < length && !isDelimiter(at)) ++at;
    tokens.emplace_back(text + start, at - start);
  }
}

void Tokenize(const char* text, uint64_t length, std::vector<std::string_view>& tokens,
              const char* delimiters, int32_t delimiterLength) {
  Tokenize(text, length, tokens, DelimiterSet(delimiters, delimiterLength));
}

}  // namespace vardex
