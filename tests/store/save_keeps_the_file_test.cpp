// A save keeps the former file's other names (hard links) by writing in place,
// never leaves an in-place write halfway for want of room, and needs no
// descriptor beyond the one a classic in-place save needs, so documents can be
// saved and closed with the descriptor table full. What only one system has
// to keep is in save_keeps_the_file_posix_test.cpp and
// save_keeps_the_file_windows_test.cpp.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kDocument[] = "<root><item>1</item></root>";
const char kSaved[] = "<?xml version=\"1.0\"?>\n<root>\n  <item>1</item>\n</root>\n";

using SaveKeepsTheFileTest = ModuleTest;

TEST_F(SaveKeepsTheFileTest, FileWithOtherNamesIsWrittenInPlace) {
  const double fileID = open_xml(kDocument, "a.xml");
  std::filesystem::create_hard_link(temp_path("a.xml"), temp_path("b.xml"));
  const FileIdentity before = identity_of(temp_path("a.xml"));
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  EXPECT_EQ(read_file(temp_path("b.xml")), kSaved) << "the other name sees the save";
  const FileIdentity after = identity_of(temp_path("a.xml"));
  EXPECT_EQ(after.file, before.file);
  EXPECT_EQ(after.links, 2u);
}

// The new file's name must fit wherever the file's own name fits, up to the
// 255 bytes a name may have (on Windows 255 UTF-16 units).
TEST_F(SaveKeepsTheFileTest, NamesAsLongAsTheSystemAllowsAreSaved) {
  std::string japanese;
  for (int i = 0; i < 80; ++i) japanese += "\xE3\x83\x87";  // the katakana DE, three bytes
  const std::vector<std::string> names = {japanese + ".xml", std::string(251, 'n') + ".xml"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const double fileID = open_xml(kDocument, name);
    EXPECT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
    EXPECT_EQ(read_file(temp_path(name)), kSaved);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::u8path(tempDir_)),
                          std::filesystem::directory_iterator()),
            2)
      << "no new file left beside them";
}

// Takes every free byte of the file system that holds `folder`.
void fill_up(const std::string& folder) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> filler(
      std::fopen((folder + "/filler").c_str(), "wb"), std::fclose);
  ASSERT_TRUE(filler);
  std::setvbuf(filler.get(), nullptr, _IONBF, 0);
  for (size_t chunk = 1 << 16; chunk > 0; chunk /= 2) {
    const std::string bytes(chunk, 'f');
    while (std::fwrite(bytes.data(), 1, chunk, filler.get()) == chunk) {
    }
    std::clearerr(filler.get());
  }
}

// A file system without preallocation takes an in-place write only as far as
// its free blocks go: room is made by writing before the text is, so the save
// is made where there is room and refused, the file as it was, where there is
// none.
TEST_F(SaveKeepsTheFileTest, InPlaceSaveWhereRoomCannotBePreallocated) {
  // Longer than a page, which a write past the free blocks would still change.
  const std::string original = "<root>" + std::string(10000, ' ') + "<item/></root>";
  const std::string grown = "<root>" + std::string(20000, 'x') + "</root>";
  const struct {
    const char* what;
    bool full;
  } cases[] = {{"room for the text", false}, {"the disk full", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SmallFileSystem disk(temp_path(c.full ? "full" : "room"));
    if (disk.unavailable()) GTEST_SKIP() << disk.unavailable();
    const std::string path = disk.root() + "/a.xml";
    write_file(path, grown);
    const double fileID = open_document(path);
    write_file(path, original);
    std::filesystem::create_hard_link(path, disk.root() + "/b.xml");
    if (c.full) fill_up(disk.root());

    const CallOutcome outcome = call("XMLSAVEFILE", {fileID});
    EXPECT_EQ(outcome.code, c.full ? SAVE_FAILED : 0);
    const std::string kept = read_file(disk.root() + "/b.xml");
    EXPECT_TRUE(kept == (c.full ? original : "<?xml version=\"1.0\"?>\n" + grown + "\n"))
        << "the file holds " << kept.size() << " bytes, beginning " << kept.substr(0, 40);
    EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  }
}

TEST_F(SaveKeepsTheFileTest, ClosingWithSavingWorksWithTheDescriptorTableFull) {
  const double rootless = open_xml(kDocument, "d.xml");
  const double a = open_xml(kDocument, "a.xml");
  open_xml(kDocument, "b.xml");
  open_xml(kDocument, "c.xml");
  ASSERT_EQ(call("XMLdelNode", {rootless, std::string("/*"), std::string("")}).code, 0);
  CallOutcome one, refused, all;
  {
    const FullDescriptorTable full;
    ASSERT_TRUE(full.full());
    one = call("XMLcloseFile", {a, 1.0});
    // The refused one comes first: it stops the walk and keeps its file ID.
    refused = call("XMLcloseFile", {-1.0, 1.0});
    EXPECT_EQ(call("XMLcloseFile", {rootless, 0.0}).code, 0);
    all = call("XMLcloseFile", {-1.0, 1.0});
  }
  EXPECT_EQ(one.code, 0);
  EXPECT_EQ(refused.code, SAVE_FAILED);
  EXPECT_EQ(all.code, 0);
  for (const char* name : {"a.xml", "b.xml", "c.xml"})
    EXPECT_EQ(read_file(temp_path(name)), kSaved) << name;
  EXPECT_EQ(read_file(temp_path("d.xml")), kDocument);
}

}  // namespace
}  // namespace vardex_test
