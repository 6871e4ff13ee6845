// Which schema locations count as local files: everything libxml2 may load
// for an include, import or redefine passes this rule or is refused.
#include "document/local_schema_resources.h"

#include <gtest/gtest.h>

namespace vardex_test {
namespace {

TEST(LocalSchemaLocationsTest, PathsDrivesAndFileUrlsAreLocalOtherSchemesAreNot) {
  const struct {
    const char* location;
    bool local;
  } cases[] = {
      {"common.xsd", true},
      {"../shared/common.xsd", true},
      {"/data/common.xsd", true},
      {"C:\\data\\s.xsd", true},  // Windows paths begin with a drive letter
      {"C:/data/s.xsd", true},
      {"d:s.xsd", true},
      {"file:///C:/data/s.xsd", true},
      {"FILE:///tmp/s.xsd", true},
      {"http://example.com/s.xsd", false},
      {"https://example.com/s.xsd", false},
      {"ftp://example.com/s.xsd", false},
      {"urn:example:schema", false},
      {"jar:file:/a.jar!/s.xsd", false},
      {"c2:/s.xsd", false},  // two characters are a scheme, not a drive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    EXPECT_EQ(vardex::names_local_file(c.location), c.local);
  }
}

}  // namespace
}  // namespace vardex_test
