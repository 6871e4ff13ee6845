/*
 * Runs Tokenize over a table of texts and delimiter sets, then over a reused output vector and a
 * negative delimiter length. Text and delimiters are passed as pointer and length, so NUL is a
 * byte like the others. The tokens are views, so the text must outlive them.
 */
#include "xpath/tokenize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vardex;

namespace {

struct TokenizeCase {
  const char* label;
  std::string text;
  std::string delimiters;
  std::vector<std::string> tokens;
};
// gtest would print the bytes of the case, padding included.
void PrintTo(const TokenizeCase& c, std::ostream* out) { *out << c.label; }

class TokenizeCases : public ::testing::TestWithParam<TokenizeCase> {};

TEST_P(TokenizeCases, SplitsAtEveryDelimiterByte) {
  const TokenizeCase& c = GetParam();
  std::vector<std::string_view> tokens;
  Tokenize(c.text.data(), c.text.size(), tokens, c.delimiters.data(),
           static_cast<int32_t>(c.delimiters.size()));

  // Copying the views into strings compares them by length, so a token such as "a\0b" is checked
  // past its NUL.
  EXPECT_EQ(std::vector<std::string>(tokens.begin(), tokens.end()), c.tokens);
  for (const std::string_view token : tokens) {
    // Views into the caller's text, not copies.
    EXPECT_GE(token.data(), c.text.data());
    // A token at the end of the text may end exactly one past its last byte, hence less or equal.
    EXPECT_LE(token.data() + token.size(), c.text.data() + c.text.size());
  }
}

using namespace std::string_literals;

// The s suffix keeps the bytes after a NUL in a literal. The high-byte text is written in two
// pieces because "\xffc" would be read as one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, TokenizeCases,
    ::testing::Values(TokenizeCase{"empty text", "", " ", {}},
                      TokenizeCase{"delimiters only", " ,, ", ", ", {}},
                      TokenizeCase{"runs and ends", "  one   two ", " ", {"one", "two"}},
                      TokenizeCase{"no delimiter in text", "whole-text", ",", {"whole-text"}},
                      TokenizeCase{"empty set keeps text whole", "a b,c", "", {"a b,c"}},
                      TokenizeCase{"empty set, empty text", "", "", {}},
                      TokenizeCase{"no empty field between commas", "a,,b", ",", {"a", "b"}},
                      TokenizeCase{
                          "each byte of the set on its own", "x;y,z", ",;", {"x", "y", "z"}},
                      TokenizeCase{"tabs stay with a space set", "1\t2 3", " ", {"1\t2", "3"}},
                      TokenizeCase{"no case folding", "aAbB", "a", {"AbB"}},
                      TokenizeCase{"counted bytes with NUL and high bytes",
                                   "a\0b\xff"
                                   "c\xff"s,
                                   "\xff"s,
                                   {"a\0b"s, "c"}},
                      TokenizeCase{"NUL as delimiter", "a\0\0b"s, "\0"s, {"a", "b"}}),
    [](const auto& info) {
      std::string name = info.param.label;
      for (char& ch : name) {
        // gtest takes only letters, digits and underscores in these names, so "empty set, empty
        // text" becomes empty_set__empty_text. Labels must still differ after this. The cast is
        // needed because isalnum is undefined for negative char values.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(Tokenize, EmptiesItsOutputFirst) {
  std::vector<std::string_view> tokens;
  const std::string first = "a b c d";
  const std::string second = "xy";
  Tokenize(first.data(), first.size(), tokens, " ", 1);
  // The vector still holds four tokens here; appending would leave five instead of one.
  Tokenize(second.data(), second.size(), tokens, " ", 1);
  EXPECT_EQ(tokens, (std::vector<std::string_view>{"xy"}));

  const std::string blank = "   ";
  // No token is found in blank text, so the old "xy" must go even when nothing replaces it.
  Tokenize(blank.data(), blank.size(), tokens, " ", 1);
  EXPECT_TRUE(tokens.empty());
}

TEST(Tokenize, NegativeDelimiterLengthIsTheEmptySet) {
  std::vector<std::string_view> tokens;
  // With a length of -1 the space is not taken as a delimiter, and "a b" stays whole.
  Tokenize("a b", 3, tokens, " ", -1);
  EXPECT_EQ(tokens, (std::vector<std::string_view>{"a b"}));
}

}  // namespace
