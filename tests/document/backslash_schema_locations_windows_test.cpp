// On Windows a schema location with backslashes is a path, taken from the
// including schema's folder as one with slashes is: each form loads the file
// it names, also where a folder's name holds what a URI reads otherwise, and
// also in a schema that another one includes.
#include <filesystem>

#include "support/module_test.h"

namespace vardex_test {
namespace {

class BackslashSchemaLocationsTest : public ModuleTest {
 protected:
  // A schema at `name` (under the test's folder) declaring the one element
  // `element`.
  void write_schema(const std::string& name, const std::string& element) {
    const std::filesystem::path path = std::filesystem::u8path(temp_path(name));
    std::filesystem::create_directories(path.parent_path());
    write_file(path.u8string(), R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)"
                                R"(<xs:element name=")" +
                                    element + R"("/></xs:schema>)");
  }
  // A schema at `path` that includes `location`.
  void write_including_schema(const std::string& path, const std::string& location) {
    write_file(
        path,
        R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:include schemaLocation=")" +
            location + R"("/></xs:schema>)");
  }
  // Validates a document whose root is `root` against `schema`: only the
  // file meant declares it.
  void expect_valid(const std::string& schema, const std::string& root) {
    const double fileID = open_xml("<" + root + "/>");
    xophost::clear_history();
    const CallOutcome outcome = call("XMLschemaValidate", {fileID, schema});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), 1);
    EXPECT_EQ(history(), std::vector<std::string>{});
  }
};

TEST_F(BackslashSchemaLocationsTest, EachFormLoadsTheFileItNames) {
  write_schema("main\\sub\\common.xsd", "fromSub");
  write_schema("sch\\common.xsd", "fromSch");
  write_schema("main\\a#b\\common.xsd", "fromHash");
  write_schema("main\\x%41y\\common.xsd", "fromPercent");
  write_schema("main\\xAy\\common.xsd", "fromDecodedName");
  write_schema("main\\d\xc3\xa9 f\\common.xsd", "fromAccent");
  const struct {
    std::string location;
    const char* root;  // the element only the named file declares
  } cases[] = {
      {"sub\\common.xsd", "fromSub"},
      {"..\\sch\\common.xsd", "fromSch"},
      {temp_path("sch\\common.xsd"), "fromSch"},  // with the drive
      {"a#b\\common.xsd", "fromHash"},
      {"x%41y\\common.xsd", "fromPercent"},
      {"d\xc3\xa9 f\\common.xsd", "fromAccent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    const std::string schema = temp_path("main\\including.xsd");
    write_including_schema(schema, c.location);
    expect_valid(schema, c.root);
  }
}

// A schema that the one passed includes is read by libxml2 itself; its own
// locations are taken from its folder, not from the passing schema's.
TEST_F(BackslashSchemaLocationsTest, ANestedSchemaLoadsEachFormFromItsOwnFolder) {
  write_schema("lib\\nested\\sub\\common.xsd", "fromSub");
  write_schema("lib\\sch\\common.xsd", "fromSch");
  // Decoys, where the same location taken from the passing schema's folder
  // would lead.
  write_schema("main\\sub\\common.xsd", "fromDecoy");
  write_schema("sch\\common.xsd", "fromDecoy");
  const struct {
    std::string location;  // in the nested schema
    const char* root;
  } cases[] = {
      {"sub\\common.xsd", "fromSub"},
      {"..\\sch\\common.xsd", "fromSch"},
      {temp_path("lib\\sch\\common.xsd"), "fromSch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    write_including_schema(temp_path("lib\\nested\\nested.xsd"), c.location);
    const std::string schema = temp_path("main\\including.xsd");
    write_including_schema(schema, "../lib/nested/nested.xsd");
    expect_valid(schema, c.root);
  }
}

}  // namespace
}  // namespace vardex_test
