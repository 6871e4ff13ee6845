// Splits node content into tokens at the bytes of a delimiter set: the rows
// of one column of M_xmlcontent, the numbers of one node for W_xmlnumbers.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vardex {

// Each byte of the set is a delimiter on its own; order and repetition do not
// matter. Built once per call of the caller and reused for every node.
class DelimiterSet {
 public:
  // A null `bytes` or a length of 0 or less gives the empty set.
  DelimiterSet(const char* bytes, int32_t length);
  bool contains(unsigned char byte) const { return isDelimiter_[byte]; }

 private:
  std::array<bool, 256> isDelimiter_{};
};

// The delimiters a user's delimiter argument names: each of its bytes, and a
// space where it is empty.
DelimiterSet delimiters_of(std::string_view argument);

// Calls visit(token) with each maximal run of non-delimiter bytes of
// text[0, length), in order, as a view into `text`. Linear in `length`, and
// keeps nothing: a node of a million tokens is split without a list of them.
template <typename Visit>
void for_each_token(const char* text, uint64_t length, const DelimiterSet& delimiters,
                    Visit&& visit) {
  const auto isDelimiter = [&](uint64_t at) {
    return delimiters.contains(static_cast<unsigned char>(text[at]));
  };
  uint64_t at = 0;
  while (true) {
    while (at < length && isDelimiter(at)) ++at;
    if (at == length) return;
    const uint64_t start = at;
    while (at < length && !isDelimiter(at)) ++at;
    visit(std::string_view(text + start, at - start));
  }
}

// Fills `tokens` with the tokens for_each_token visits, emptying it first.
//
// Lifetime: the tokens are views into `text`, not copies. They stay valid only
// as long as the caller keeps that text alive and unchanged.
void Tokenize(const char* text, uint64_t length, std::vector<std::string_view>& tokens,
              const DelimiterSet& delimiters);

// The same with the delimiter set given as bytes and their count.
void Tokenize(const char* text, uint64_t length, std::vector<std::string_view>& tokens,
              const char* delimiters, int32_t delimiterLength);

}  // namespace vardex
