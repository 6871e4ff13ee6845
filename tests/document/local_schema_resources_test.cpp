// Which schema locations count as local files: everything libxml2 may load
// for an include, import or redefine passes this rule or is refused.
#include "document/local_schema_resources.h"

#include <gtest/gtest.h>

namespace vardex_test {
namespace {

using vardex::SchemaLocation;

TEST(LocalSchemaLocationsTest, PathsDrivesAndFileUrlsAreLocalSharesAndOtherSchemesAreNot) {
  constexpr auto local = SchemaLocation::kLocalFile;
  constexpr auto share = SchemaLocation::kShare;
  constexpr auto other = SchemaLocation::kOther;
  const struct {
    const char* location;
    SchemaLocation::Kind kind;
    const char* share;
    const char* uncPath = "";  // what libxml2 is given for a share named by a file: URL
  } cases[] = {
      {"common.xsd", local, ""},
      {"../shared/common.xsd", local, ""},
      {"..\\shared\\common.xsd", local, ""},
      {"/data/common.xsd", local, ""},
      {"C:\\data\\s.xsd", local, ""},  // Windows paths begin with a drive letter
      {"C:/data/s.xsd", local, ""},
      {"d:s.xsd", local, ""},
      {"\\\\?\\C:\\data\\s.xsd", local, ""},
      {"file:///C:/data/s.xsd", local, ""},
      {"FILE:///tmp/s.xsd", local, ""},
      {"file://localhost/tmp/s.xsd", local, ""},
      {"//Host/Share/common.xsd", share, "host/share"},
      {"\\\\host\\share\\common.xsd", share, "host/share"},
      {"\\/host/share\\common.xsd", share, "host/share"},
      {"\\\\?\\UNC\\host\\share\\common.xsd", share, "host/share"},
      {"//?/unc/host/share/common.xsd", share, "host/share"},
      {"file://host/share/common.xsd", share, "host/share", "//host/share/common.xsd"},
      {"file:////host/share/common.xsd", share, "host/share", "//host/share/common.xsd"},
      {"file://///host/share/common.xsd", share, "host/share", "//host/share/common.xsd"},
      {"file:///%2F%2Fhost/share/common.xsd", share, "host/share", "//host/share/common.xsd"},
      {"file://localhost//host/share/common.xsd", share, "host/share", "//host/share/common.xsd"},
      {"//host", share, "host/"},
      {"\\\\.\\pipe\\schema", other, ""},
      {"\\\\?\\GLOBALROOT\\Device\\s.xsd", other, ""},
      {"http://example.com/s.xsd", other, ""},
      {"https://example.com/s.xsd", other, ""},
      {"ftp://example.com/s.xsd", other, ""},
      {"urn:example:schema", other, ""},
      {"jar:file:/a.jar!/s.xsd", other, ""},
      {"c2:/s.xsd", other, ""},  // two characters are a scheme, not a drive
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    const SchemaLocation location = vardex::classify_schema_location(c.location);
    EXPECT_EQ(location.kind, c.kind);
    EXPECT_EQ(location.share, c.share);
    EXPECT_EQ(location.uncPath, c.uncPath);
  }
}

}  // namespace
}  // namespace vardex_test
