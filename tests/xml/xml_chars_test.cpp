// Which caller texts may stand in a document as they are.
#include <gtest/gtest.h>

#include "xml/xml_chars.h"

using namespace vardex;

namespace {

TEST(XmlCharacterData, AcceptsUtf8XmlTextAndRefusesTheRest) {
  struct Case {
    std::string text;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"plain text, tab\t line\n return\r", true},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},  // 2, 3 and 4 bytes
      {"\xef\xbf\xbd", true},                                     // U+FFFD
      {"ctrl\x01", false},
      {std::string("nul\0in", 6), false},
      {"\xff\xfe", false},              // no UTF-8 at all
      {"\xc3", false},                  // cut short
      {"\x91\x91", false},              // continuation bytes alone
      {"\xf8\x88\x80\x80\x80", false},  // five bytes
      {"\xf4\x90\x80\x80", false},      // past U+10FFFF
      {"\xc0\xaf", false},              // overlong
      {"\xed\xa0\x80", false},          // a surrogate
      {"\xef\xbf\xbe", false},          // U+FFFE
  };
  for (const Case& c : cases) EXPECT_EQ(is_xml_character_data(c.text), c.accepted) << c.text;
}

}  // namespace
