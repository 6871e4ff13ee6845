/*
 * Splits text through a 256-entry table, so a byte costs one lookup however many delimiters there
 * are.
 */
#include "xpath/tokenize.h"

namespace vardex {

DelimiterSet::DelimiterSet(const char* bytes, int32_t length) {
  for (int32_t i = 0; bytes != nullptr && i < length; ++i) {
    // A plain char can be negative from 0x80 up and would index outside the table without the
    // cast.
    isDelimiter_[static_cast<unsigned char>(bytes[i])] = true;
  }
}

DelimiterSet delimiters_of(std::string_view argument) {
  if (argument.empty()) argument = " ";
  return DelimiterSet(argument.data(), static_cast<int32_t>(argument.size()));
}

void Tokenize(const char* text, uint64_t length, std::vector<std::string_view>& tokens,
              const DelimiterSet& delimiters) {
  tokens.clear();
  // With "," as the set, "a,,b" gives a and b, with no empty token between.
  for_each_token(text, length, delimiters,
                 [&tokens](std::string_view token) { tokens.push_back(token); });
}

void Tokenize(const char* text, uint64_t length, std::vector<std::string_view>& tokens,
              const char* delimiters, int32_t delimiterLength) {
  Tokenize(text, length, tokens, DelimiterSet(delimiters, delimiterLength));
}

}  // namespace vardex
