// Paths as Igor for macOS takes them, which the host on Linux and macOS
// follows: Windows-style paths are turned into colon paths, and colon paths
// are HFS paths that HFSToPosixPath and XOPOpenFile turn into POSIX paths.
#include <filesystem>
#include <fstream>
#include <string>

#include "paths_fixture.h"

namespace host_test {
namespace {

int posix_file_path(const char* in, char out[MAX_PATH_LEN + 1]) {
  return HFSToPosixPath(in, out, 0);
}

using PathsTest = HostTest;

TEST_F(PathsTest, NativePathTurnsWindowsPathsIntoColonForm) {
  expect_conversions(
      {
          {"C:\\a\\b.xml", 0, "C:a:b.xml"},
          {"C:/a/b.xml", 0, "C:a:b.xml"},
          {"d:\\", 0, "d:"},
          {"sub\\file.xml", 0, ":sub:file.xml"},  // relative stays relative
          {"\\\\server\\share\\f.xml", 0, "server:share:f.xml"},
          {"/tmp/plain.xml", 0, "/tmp/plain.xml"},
          {"/tmp/odd\\name.xml", 0, "/tmp/odd\\name.xml"},  // POSIX paths are left alone
          {"Macintosh HD:Users:me:a.xml", 0, "Macintosh HD:Users:me:a.xml"},
          {"relative.xml", 0, "relative.xml"},
          {std::string(MAX_PATH_LEN, 'a'), 0, std::string(MAX_PATH_LEN, 'a')},
          {std::string(MAX_PATH_LEN + 1, 'a'), PATH_TOO_LONG, ""},
          {std::string(MAX_PATH_LEN, '\\'), 0, ""},  // nothing but separators: the empty path
      },
      GetNativePath);
}

TEST_F(PathsTest, ColonPathsBecomePosixPathsOnTheBootVolumeOrUnderVolumes) {
  const std::string longElement(250, 'e');
  // The longest file name that still fits below /Volumes/Data/ and that element.
  const size_t fitting = MAX_PATH_LEN - 1 - ("/Volumes/Data/" + longElement + "/").size();
  expect_conversions(
      {
          {"Macintosh HD:Users:me:a.xml", 0, "/Users/me/a.xml"},
          {"macintosh hd:tmp:a.xml", 0, "/tmp/a.xml"},  // volume names ignore case
          {"Data:x.xml", 0, "/Volumes/Data/x.xml"},
          {"Macintosh HD:", 0, "/"},
          {"Data:folder:", 0, "/Volumes/Data/folder"},
          {"Macintosh HD:a/b.xml", 0, "/a:b.xml"},  // "/" in a name is ":" in POSIX
          {"/tmp/x:y.xml", 0, "/Volumes/:tmp:x/y.xml"},
          {"Macintosh HD:a::b.xml", 0, "/b.xml"},  // "::" goes up a folder
          {":sub:a.xml", 0, "sub/a.xml"},
          {"::a.xml", 0, "../a.xml"},
          {":", 0, "."},
          {":x", 0, "x"},
          {":Macintosh HD", 0, "Macintosh HD"},
          {"Data:", 0, "/Volumes/Data/"},  // a lone volume names its folder
          {"Data", 0, "/Volumes/Data/"},
          {"Data:" + longElement + ":" + std::string(fitting, 'f'), 0,
           "/Volumes/Data/" + longElement + "/" + std::string(fitting, 'f')},
          {"Data:" + longElement + ":" + std::string(fitting + 1, 'f'), PATH_TOO_LONG, ""},
          // fits as HFS, not under /Volumes
          {"V:" + std::string(MAX_PATH_LEN - 2, 'v'), PATH_TOO_LONG, ""},
          {std::string(MAX_PATH_LEN + 1, 'a'), PATH_TOO_LONG, ""},
      },
      posix_file_path);
}

// "." and ".." step as POSIX would step after the conversion, so a climb
// above the volume is seen whichever way it is written; a relative path may
// climb as far as it likes.
TEST_F(PathsTest, ColonPathsThatClimbAboveTheirVolumeCannotBeOpened) {
  expect_conversions(
      {
          {"sch::ns3.xml", FILE_OPEN_ERROR, ""},
          {"Macintosh HD::a.xml", FILE_OPEN_ERROR, ""},
          {"Data:a:::b.xml", FILE_OPEN_ERROR, ""},
          {"Data:::", FILE_OPEN_ERROR, ""},
          {"Data:..:b.xml", FILE_OPEN_ERROR, ""},
          {"Data:a:..:..:b.xml", FILE_OPEN_ERROR, ""},
          {"Macintosh HD:..", FILE_OPEN_ERROR, ""},
          {"..:etc:passwd", FILE_OPEN_ERROR, ""},  // no volume is called ".." or "."
          {".:a.xml", FILE_OPEN_ERROR, ""},
          {"", FILE_OPEN_ERROR, ""},
          {"Data:a::", 0, "/Volumes/Data/"},  // up from a, to the volume itself
          {"Data:a:..:b.xml", 0, "/Volumes/Data/b.xml"},
          {"Data:.:a:.:b.xml", 0, "/Volumes/Data/a/b.xml"},
          {"Data:...:a.xml", 0, "/Volumes/Data/.../a.xml"},  // not a step
          {":..:a.xml", 0, "../a.xml"},
          {":a:..:..:..:b.xml", 0, "../../b.xml"},
          {":.", 0, "."},
      },
      posix_file_path);
}

TEST_F(PathsTest, TheBootVolumeIsAHostSettingAndFoldersMayEndInASlash) {
  char out[MAX_PATH_LEN + 1];
  xophost::settings().bootVolume = "Work";
  EXPECT_EQ(HFSToPosixPath("Work:a:b", out, 1), 0);
  EXPECT_EQ(std::string(out), "/a/b/");
  EXPECT_EQ(HFSToPosixPath("Macintosh HD:a", out, 0), 0);
  EXPECT_EQ(std::string(out), "/Volumes/Macintosh HD/a");
  xophost::reset();
  EXPECT_EQ(xophost::settings().bootVolume, "Macintosh HD");
}

TEST_F(PathsTest, HFSToPosixPathAnswersAnInjectedCode) {
  char buffer[MAX_PATH_LEN + 1];
  xophost::fail_call("HFSToPosixPath", 1, FILE_OPEN_ERROR);
  EXPECT_EQ(HFSToPosixPath("Macintosh HD:a.xml", buffer, 0), FILE_OPEN_ERROR);
  EXPECT_EQ(HFSToPosixPath("Macintosh HD:a.xml", buffer, 0), 0);
}

TEST_F(FilesTest, ColonPathsAreConvertedAndPlainRelativePathsUsedAsTheyAre) {
  std::ofstream(dir_ + "/c.xml") << "x";
  XOP_FILE_REF file = nullptr;
  // dir_ as a colon path on the boot volume.
  std::string colon = "Macintosh HD" + dir_ + ":c.xml";
  for (char& c : colon)
    if (c == '/') c = ':';
  ASSERT_EQ(XOPOpenFile(colon.c_str(), 0, &file), 0);
  EXPECT_EQ(XOPCloseFile(file), 0);

  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  EXPECT_EQ(XOPOpenFile("c.xml", 0, &file), 0);
  EXPECT_EQ(XOPCloseFile(file), 0);
  EXPECT_EQ(XOPOpenFile(":c.xml", 0, &file), 0);
  EXPECT_EQ(XOPCloseFile(file), 0);
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace host_test
