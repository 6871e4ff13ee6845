// Fuzz target for Tokenize: the properties its callers rely on, for both
// forms of the delimiter set, with an output list that held an earlier result.
//
// Input: one byte (mod 8) for the size of the delimiter set, those bytes,
// then the text.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "xpath/tokenize.h"

using namespace vardex;

namespace {

using Tokens = std::vector<std::string_view>;

void check(const std::string& text, const std::string& delimiters, const Tokens& tokens) {
  const auto isDelimiter = [&](char byte) { return delimiters.find(byte) != std::string::npos; };

  // Walking the text: delimiters are skipped, then the next token must stand
  // there, as a view into the text, and end where a delimiter or the end is.
  size_t at = 0;
  std::string joined;
  for (const std::string_view token : tokens) {
    fuzz::require(!token.empty(), "a token is empty");
    for (const char byte : token) fuzz::require(!isDelimiter(byte), "a delimiter inside a token");
    while (at < text.size() && isDelimiter(text[at])) ++at;
    fuzz::require(token.data() == text.data() + at, "a token is not the next run of the text");
    at += token.size();
    fuzz::require(at == text.size() || isDelimiter(text[at]), "a token stops inside a run");
    joined += token;
  }
  while (at < text.size() && isDelimiter(text[at])) ++at;
  fuzz::require(at == text.size(), "text left over after the last token");

  std::string withoutDelimiters;
  for (const char byte : text)
    if (!isDelimiter(byte)) withoutDelimiters += byte;
  fuzz::require(joined == withoutDelimiters,
                "the tokens do not join to the text without delimiters");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const std::string delimiters = input.bytes(7);
  const std::string text = input.rest();

  // Stale results of another call must not survive.
  Tokens bytesForm;
  const std::string stale = "stale content";
  Tokenize(stale.data(), stale.size(), bytesForm, "e", 1);
  Tokenize(text.data(), text.size(), bytesForm, delimiters.data(),
           static_cast<int32_t>(delimiters.size()));
  check(text, delimiters, bytesForm);

  Tokens setForm;
  const DelimiterSet set(delimiters.data(), static_cast<int32_t>(delimiters.size()));
  Tokenize(text.data(), text.size(), setForm, set);
  fuzz::require(setForm == bytesForm, "the two forms of the delimiter set disagree");
  return 0;
}
