// XMLsaveCopy: a document written to another file by the rule of saving,
// while it stays tied to its own file (or to none); refused onto the
// document's own file and onto a file another open document holds.
#include <filesystem>

#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kDocument[] = "<root><item>1</item></root>";
const char kSaved[] =
    "<?xml version=\"1.0\"?>\n<root>\n  <item>1</item>\n  <item>2</item>\n</root>\n";

class SaveCopyTest : public ModuleTest {
 protected:
  void add_item(double fileID) {
    ASSERT_EQ(call("XMLaddNode", {fileID, "/root", "", "item", "2", 1.0}).code, 0);
  }
};

TEST_F(SaveCopyTest, WritesANewFileAndTheDocumentStaysWithItsOwn) {
  const double fileID = open_xml(kDocument, "own.xml");
  add_item(fileID);
  const CallOutcome outcome = call("XMLsaveCopy", {fileID, temp_path("copy.xml")});
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), 0);
  EXPECT_EQ(read_file(temp_path("copy.xml")), kSaved);
  EXPECT_EQ(read_file(temp_path("own.xml")), kDocument) << "its own file is as it was";
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  EXPECT_EQ(read_file(temp_path("own.xml")), kSaved) << "a save still goes to its own file";
  EXPECT_EQ(call("XMLaddNode", {fileID, "/root", "", "more", "", 1.0}).code, 0);
  ASSERT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  EXPECT_EQ(read_file(temp_path("copy.xml")), kSaved) << "the copy is no document's file";
}

TEST_F(SaveCopyTest, AStringDocumentIsWrittenAndStaysWithoutAFile) {
  const double fileID = number_of(call("XMLopenStr", {kDocument}));
  add_item(fileID);
  ASSERT_EQ(call("XMLsaveCopy", {fileID, temp_path("copy.xml")}).code, 0);
  EXPECT_EQ(read_file(temp_path("copy.xml")), kSaved);
  EXPECT_EQ(call("XMLSAVEFILE", {fileID}).code, DOCUMENT_HAS_NO_FILE);
  EXPECT_TRUE(descriptor_is_open(static_cast<int>(fileID))) << "its file ID is still held";
  // The copy is a file like any other, which opens.
  EXPECT_GE(open_document(temp_path("copy.xml")), 0);
}

// Over an existing file the copy replaces it as a save would, keeping what
// the former file carried: here its read-only permission.
TEST_F(SaveCopyTest, OverAnExistingFileKeepsItsPermissions) {
  const std::string target = temp_path("existing.xml");
  write_file(target, "<old/>");
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                        std::filesystem::perms::others_read;
  std::filesystem::permissions(target, readOnly);
  const auto before = std::filesystem::status(target).permissions();
  const double fileID = open_xml(kDocument);
  add_item(fileID);
  ASSERT_EQ(call("XMLsaveCopy", {fileID, target}).code, 0);
  EXPECT_EQ(read_file(target), kSaved);
  EXPECT_EQ(std::filesystem::status(target).permissions(), before);
  std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

// A file with another name is written in place, as a save writes it, so the
// other name sees the copy too.
TEST_F(SaveCopyTest, OverAFileWithAnotherNameWritesInPlace) {
  const std::string target = temp_path("existing.xml");
  write_file(target, "<old/>");
  std::filesystem::create_hard_link(target, temp_path("second-name.xml"));
  const FileIdentity before = identity_of(target);
  const double fileID = open_xml(kDocument);
  add_item(fileID);
  ASSERT_EQ(call("XMLsaveCopy", {fileID, target}).code, 0);
  EXPECT_EQ(read_file(temp_path("second-name.xml")), kSaved);
  const FileIdentity after = identity_of(target);
  EXPECT_EQ(after.file, before.file);
  EXPECT_EQ(after.links, 2u);
}

TEST_F(SaveCopyTest, OpenDocumentsFilesAreRefused) {
  const double fileID = open_xml(kDocument, "own.xml");
  const double other = open_xml("<other/>", "other.xml");
  add_item(fileID);
  const struct {
    const char* what;
    std::string path;
    const char* line;
  } cases[] = {
      {"its own file", temp_path("own.xml"),
       "XMLsaveCopy: That is the document's own file, which XMLSAVEFILE saves; the file was left "
       "as it was\r"},
      {"its own file by a colon path", colon_path_of(temp_path("own.xml")),
       "XMLsaveCopy: That is the document's own file, which XMLSAVEFILE saves; the file was left "
       "as it was\r"},
      {"another open document's file", temp_path("other.xml"),
       "XMLsaveCopy: An open document has that file, so the copy was not saved; the file was "
       "left as it was\r"},
  };
  for (const auto& c : cases) {
    xophost::clear_history();
    const CallOutcome outcome = call("XMLsaveCopy", {fileID, c.path});
    EXPECT_EQ(outcome.code, FILE_OF_OPEN_DOCUMENT) << c.what;
    EXPECT_EQ(number_of(outcome), -1) << c.what;
    EXPECT_EQ(history(), std::vector<std::string>{c.line}) << c.what;
  }
  EXPECT_EQ(read_file(temp_path("own.xml")), kDocument);
  EXPECT_EQ(read_file(temp_path("other.xml")), "<other/>");
  EXPECT_EQ(call("XMLsaveCopy", {other, temp_path("own.xml")}).code, FILE_OF_OPEN_DOCUMENT);
}

// The guard of saving: text that would not read back is never written.
TEST_F(SaveCopyTest, TextThatWouldNotReadBackIsNotWritten) {
  if (kDocumentSavedUnreadably == nullptr)
    GTEST_SKIP() << "no document is known that opens here and saves unreadably";
  const double fileID = open_xml(kDocumentSavedUnreadably);
  xophost::clear_history();
  EXPECT_EQ(call("XMLsaveCopy", {fileID, temp_path("copy.xml")}).code, SAVE_FAILED);
  EXPECT_EQ(history(), std::vector<std::string>{
                           "XMLsaveCopy: The text written for the document would not read back, "
                           "so it was not saved; the file was left as it was\r"});
  EXPECT_FALSE(std::filesystem::exists(temp_path("copy.xml")));
}

}  // namespace
}  // namespace vardex_test
