// Splits node content into tokens at the bytes of a delimiter set, for the
// rows of one column of M_xmlcontent.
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

// Fills `tokens` with the maximal runs of non-delimiter bytes of text[0, length),
// in order, emptying it first. Linear in `length`.
//
// Lifetime: the tokens are views into `text`, not copies. They stay valid only
// as long as the caller keeps that text alive and unchanged.
void Tokenize(const char* text, uint64_t length, std::vector<std::string_view>& tokens,
              const DelimiterSet& delimiters);

// The same with the delimiter set given as bytes and their count.
void Tokenize(const char* text, uint64_t length, std::vector<std::string_view>& tokens,
              const char* delimiters, int32_t delimiterLength);

}  // namespace vardex
