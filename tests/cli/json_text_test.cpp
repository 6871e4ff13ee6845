// Transcript strings: valid UTF-8 passes, every other byte becomes \udcXX so
// the exact bytes can be recovered.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cli/json_text.h"

namespace vardex_test {
namespace {

using xophost::cli::json_string;

TEST(JsonText, StringsKeepValidUtf8AndEscapeEveryOtherByte) {
  const struct {
    std::string bytes;
    std::string json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"q\"b\\\r\n\t", R"("q\"b\\\r\n\t")"},
      {std::string("\x01\x1f\x7f", 3) + std::string(1, '\0'), R"("\u0001\u001f\u007f\u0000")"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"\xFF\xFE", R"("\udcff\udcfe")"},
      {"\xC0\x80", R"("\udcc0\udc80")"},                      // overlong NUL
      {"\xE0\x80\xAF", R"("\udce0\udc80\udcaf")"},            // overlong slash
      {"\xED\xA0\x80", R"("\udced\udca0\udc80")"},            // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},  // beyond U+10FFFF
      {"\xE2\x82", R"("\udce2\udc82")"},                      // cut short at the end
      {"\xE2\x82x\xC3\xA9", "\"\\udce2\\udc82x\xC3\xA9\""},   // cut short, then valid again
      {"\x80", R"("\udc80")"},                                // a stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(json_string(c.bytes), c.json) << c.json;
}

TEST(JsonText, NumbersAreShortAndReadBackExactly) {
  using xophost::cli::json_number;
  EXPECT_EQ(json_number(0.1), "0.1");
  EXPECT_EQ(json_number(16777217), "16777217");
  EXPECT_EQ(json_number(-1e300), "-1e+300");
  for (const double value : {1.0 / 3, 2.0 / 3, 5e-324, 1.7976931348623157e308, -123456.789e-7})
    EXPECT_EQ(std::strtod(json_number(value).c_str(), nullptr), value) << json_number(value);
}

}  // namespace
}  // namespace vardex_test
