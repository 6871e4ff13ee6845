// A folder whose name a URI reads otherwise ("#" begins a fragment, "%41" is
// an escaped "A") holds schemas and documents like any other: libxml2 2.15.4
// takes a location without "://" for a file path and resolves what a schema
// includes, or a document names, from the folder it is in.
#include <filesystem>

#include "support/module_test.h"

namespace vardex_test {
namespace {

const char* const kFolders[] = {"C#data", "x%41y", "50%", "a b", "caf\xc3\xa9"};

class FolderNamesTest : public ModuleTest {
 protected:
  // `name` in `folder` under the test's folder, in the system's own form.
  std::string path_in(const std::string& folder, const std::string& name) {
    const std::filesystem::path dir = std::filesystem::u8path(temp_path(folder));
    std::filesystem::create_directories(dir);
    return (dir / name).u8string();
  }

  std::string write_schema(const std::string& path, const std::string& body) {
    write_file(
        path, R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)" + body + "</xs:schema>");
    return path;
  }
};

TEST_F(FolderNamesTest, AnIncludeComesFromTheIncludingSchemasFolder) {
  // Where the name read as a URI would lead: the folder above (the path cut
  // at "#") and the folder "%41" decodes to.
  write_schema(path_in("", "common.xsd"), R"(<xs:element name="decoy"/>)");
  write_schema(path_in("xAy", "common.xsd"), R"(<xs:element name="decoy"/>)");
  const double own = open_xml("<own/>", "own.xml");
  const double decoy = open_xml("<decoy/>", "decoy.xml");
  for (const char* folder : kFolders) {
    SCOPED_TRACE(folder);
    write_schema(path_in(folder, "common.xsd"), R"(<xs:element name="own"/>)");
    const std::string schema =
        write_schema(path_in(folder, "s.xsd"), R"(<xs:include schemaLocation="common.xsd"/>)");
    xophost::clear_history();
    const CallOutcome ownOutcome = call("XMLschemaValidate", {own, schema});
    EXPECT_EQ(ownOutcome.code, 0);
    EXPECT_EQ(number_of(ownOutcome), 1);
    EXPECT_EQ(history(), std::vector<std::string>{});
    EXPECT_EQ(number_of(call("XMLschemaValidate", {decoy, schema})), 0);
  }
}

TEST_F(FolderNamesTest, ADocumentsOutsideFilesAreNamedFromItsFolder) {
  for (const char* folder : kFolders) {
    SCOPED_TRACE(folder);
    // An external DTD is never asked for: the document opens.
    const std::string withDtd = path_in(folder, "dtd.xml");
    write_file(withDtd, R"(<!DOCTYPE r SYSTEM "r.dtd"><r/>)");
    EXPECT_GT(number_of(call("XMLopenFile", {withDtd})), 0);
    // An external entity is refused, and the refusal names the file beside
    // the document.
    const std::string withEntity = path_in(folder, "entity.xml");
    write_file(withEntity, R"(<!DOCTYPE r [<!ENTITY e SYSTEM "e.txt">]><r>&e;</r>)");
    xophost::clear_history();
    EXPECT_EQ(number_of(call("XMLopenFile", {withEntity})), -1);
    ASSERT_EQ(history().size(), 2u);
    EXPECT_EQ(history()[1], "entity.xml: External entity \"" +
                                libxml2_location_of(path_in(folder, "e.txt")) +
                                "\" was not loaded: documents are read without outside files\r");
  }
}

}  // namespace
}  // namespace vardex_test
