// Paths as Igor for Windows takes them: GetNativePath turns colon paths into
// Windows paths, and XOPOpenFile opens native paths as they are, their UTF-8
// reaching Windows as UTF-16.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "paths_fixture.h"

namespace host_test {
namespace {

using PathsTest = HostTest;

TEST_F(PathsTest, NativePathTurnsColonPathsIntoWindowsForm) {
  const std::string longest(MAX_PATH_LEN, 'a');
  expect_conversions(
      {
          {"C:a:b.xml", 0, "C:\\a\\b.xml"},
          {"C:", 0, "C:\\"},
          {"Data:folder:", 0, "Data:\\folder\\"},
          {"\\\\server\\share:f.xml", 0, "\\\\server\\share\\f.xml"},  // a UNC volume
          {":sub:file.xml", 0, ".\\sub\\file.xml"},
          {"::a.xml", 0, "..\\a.xml"},
          {":::a.xml", 0, "..\\..\\a.xml"},
          {"C:a::b.xml", 0, "C:\\a\\..\\b.xml"},  // "::" goes up a folder
          {"C:\\a\\b.xml", 0, "C:\\a\\b.xml"},    // Windows paths are left alone
          {"C:/a/b.xml", 0, "C:/a/b.xml"},
          {"\\\\?\\C:\\a\\b.xml", 0, "\\\\?\\C:\\a\\b.xml"},  // a prefix before the drive
          {"\\\\?\\UNC\\server\\share\\f.xml", 0, "\\\\?\\UNC\\server\\share\\f.xml"},
          {"\\\\.\\C:\\a.xml", 0, "\\\\.\\C:\\a.xml"},
          {"sub\\file.xml", 0, "sub\\file.xml"},
          {"relative.xml", 0, "relative.xml"},
          {"", 0, ""},
          {longest, 0, longest},
          {longest + "a", PATH_TOO_LONG, ""},
          // "C:" becomes "C:\", one byte longer than the buffer holds.
          {"C:" + std::string(MAX_PATH_LEN - 2, 'a'), PATH_TOO_LONG, ""},
      },
      GetNativePath);
}

TEST_F(FilesTest, DriveLetterPathsAndUtf8NamesOpenAsTheyAre) {
  ASSERT_EQ(dir_.compare(1, 2, ":\\"), 0) << dir_ << " has a drive letter";
  const std::string name = "\xC3\x85sa.xml";  // Åsa.xml
  const std::string path = dir_ + "\\" + name;
  XOP_FILE_REF file = nullptr;
  ASSERT_EQ(XOPOpenFile(path.c_str(), 1, &file), 0);
  EXPECT_GE(std::fputs("<a/>", file), 0);
  EXPECT_EQ(XOPCloseFile(file), 0);
  // One file, under the name given.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    names.push_back(entry.path().filename().u8string());
  EXPECT_EQ(names, std::vector<std::string>{name});

  ASSERT_EQ(XOPOpenFile(path.c_str(), 0, &file), 0);
  char content[8] = {};
  EXPECT_EQ(std::fread(content, 1, sizeof content, file), 4u);
  EXPECT_EQ(std::string(content), "<a/>");
  EXPECT_EQ(XOPCloseFile(file), 0);
}

// Igor for Windows leaves the conversion of a colon path to GetNativePath.
TEST_F(FilesTest, ColonPathsOpenOnceGetNativePathHasTurnedThem) {
  std::ofstream(std::filesystem::path(dir_) / "c.xml") << "x";
  std::string colon = dir_ + ":c.xml";
  for (char& c : colon)
    if (c == '\\') c = ':';
  colon.erase(2, 1);  // "C::users" is "C:users"
  XOP_FILE_REF file = nullptr;
  EXPECT_EQ(XOPOpenFile(colon.c_str(), 0, &file), FILE_OPEN_ERROR);
  char native[MAX_PATH_LEN + 1];
  ASSERT_EQ(GetNativePath(colon.c_str(), native), 0);
  EXPECT_EQ(std::string(native), dir_ + "\\c.xml");
  ASSERT_EQ(XOPOpenFile(native, 0, &file), 0);
  EXPECT_EQ(XOPCloseFile(file), 0);

  // A path in the system's long form is native already and opens as given.
  const std::string prefixed = "\\\\?\\" + dir_ + "\\c.xml";
  ASSERT_EQ(GetNativePath(prefixed.c_str(), native), 0);
  EXPECT_EQ(std::string(native), prefixed);
  ASSERT_EQ(XOPOpenFile(native, 0, &file), 0);
  EXPECT_EQ(XOPCloseFile(file), 0);

  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  EXPECT_EQ(XOPOpenFile("c.xml", 0, &file), 0);
  EXPECT_EQ(XOPCloseFile(file), 0);
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace host_test
