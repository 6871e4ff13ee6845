// The locations text of XMLschemaValidateWith, read on its own.
#include "document/schema_locations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vardex;

namespace vardex_test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(SchemaLocationsTest, PairsAndTheirPaths) {
  const struct {
    const char* text;
    bool valid;
    Pairs pairs;
  } cases[] = {
      {"", true, {}},
      {"   ", true, {}},
      {"http://w3.org/xml.xsd=xml.xsd", true, {{"http://w3.org/xml.xsd", "xml.xsd"}}},
      {"  urn:a=a.xsd   https://x/b.xsd=/s/b.xsd  ",
       true,
       {{"urn:a", "a.xsd"}, {"https://x/b.xsd", "/s/b.xsd"}}},
      // A path runs on over spaces to the next pair.
      {"http://x/a.xsd=Macintosh HD:Users:u:a.xsd http://x/b.xsd=C:\\Program Files\\b.xsd",
       true,
       {{"http://x/a.xsd", "Macintosh HD:Users:u:a.xsd"},
        {"http://x/b.xsd", "C:\\Program Files\\b.xsd"}}},
      // The URL ends at its first "=", and a path may hold more.
      {"http://x/a.xsd?v=1", true, {{"http://x/a.xsd?v", "1"}}},
      {"urn:a=b=c", true, {{"urn:a", "b=c"}}},
      {"a.xsd", false, {}},
      {"=a.xsd", false, {}},
      {"common.xsd=a.xsd", false, {}},  // no scheme: libxml2 never asks for it so
      {"C:\\a.xsd=b.xsd", false, {}},   // a drive is no scheme
      {"http://x/a.xsd=", false, {}},
      {"http://x/a.xsd=a.xsd urn:b=  ", false, {}},
      {"http://x/a b=c", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = read_schema_locations(c.text);
    ASSERT_EQ(read.has_value(), c.valid);
    if (!read) continue;
    Pairs pairs;
    for (const SchemaLocationCopy& copy : *read) pairs.emplace_back(copy.url, copy.path);
    EXPECT_EQ(pairs, c.pairs);
  }
}

}  // namespace
}  // namespace vardex_test
