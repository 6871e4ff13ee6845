#include <fcntl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace host_test {
namespace {

struct Conversion {
  std::string in;
  int code;
  std::string out;
};

using Converter = int (*)(const char* in, char out[MAX_PATH_LEN + 1]);

void expect_conversions(const std::vector<Conversion>& cases, Converter convert) {
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.in.substr(0, 60));
    char out[MAX_PATH_LEN + 1];
    EXPECT_EQ(convert(c.in.c_str(), out), c.code);
    EXPECT_EQ(std::string(out), c.out);
  }
}

int posix_file_path(const char* in, char out[MAX_PATH_LEN + 1]) { return HFSToPosixPath(in, out, 0); }

using PathsTest = HostTest;

TEST_F(PathsTest, NativePathTurnsWindowsPathsIntoColonForm) {
  expect_conversions({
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
  expect_conversions({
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
  expect_conversions({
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

class FilesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "xophost-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    HostTest::TearDown();
  }
  std::string dir_;
};

TEST_F(FilesTest, OpensForReadingAndCreatesOrEmptiesForWriting) {
  const std::string path = dir_ + "/a.xml";
  std::ofstream(path) << "old content";
  XOP_FILE_REF reading = nullptr;
  ASSERT_EQ(XOPOpenFile(path.c_str(), 0, &reading), 0);
  char first = 0;
  EXPECT_EQ(std::fread(&first, 1, 1, reading), 1u);
  EXPECT_EQ(first, 'o');
  EXPECT_EQ(XOPCloseFile(reading), 0);

  XOP_FILE_REF writing = nullptr;
  ASSERT_EQ(XOPOpenFile(path.c_str(), 1, &writing), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);  // emptied at once
  EXPECT_EQ(XOPCloseFile(writing), 0);

  const std::string fresh = dir_ + "/new.xml";
  ASSERT_EQ(XOPOpenFile(fresh.c_str(), 1, &writing), 0);
  EXPECT_EQ(XOPCloseFile(writing), 0);
  EXPECT_TRUE(std::filesystem::exists(fresh));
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

TEST_F(FilesTest, FailuresAreReportedWithTheirCodes) {
  XOP_FILE_REF file = reinterpret_cast<XOP_FILE_REF>(1);
  EXPECT_EQ(XOPOpenFile((dir_ + "/missing.xml").c_str(), 0, &file), FILE_OPEN_ERROR);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(XOPOpenFile((dir_ + "/no/such/folder.xml").c_str(), 1, &file), FILE_OPEN_ERROR);
  EXPECT_EQ(XOPOpenFile(("/" + std::string(MAX_PATH_LEN, 'a')).c_str(), 0, &file), PATH_TOO_LONG);
  EXPECT_EQ(XOPOpenFile("Macintosh HD::x", 0, &file), FILE_OPEN_ERROR);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(XOPCloseFile(nullptr), FILE_CLOSE_ERROR);
}

TEST_F(FilesTest, AnInjectedCloseFailureStillClosesTheStream) {
  const std::string path = dir_ + "/a.xml";
  XOP_FILE_REF file = nullptr;
  ASSERT_EQ(XOPOpenFile(path.c_str(), 1, &file), 0);
  const int descriptor = fileno(file);
  xophost::fail_call("XOPCloseFile", 1, FILE_CLOSE_ERROR);
  EXPECT_EQ(XOPCloseFile(file), FILE_CLOSE_ERROR);
  EXPECT_EQ(fcntl(descriptor, F_GETFD), -1);

  xophost::fail_call("XOPOpenFile", 1, FILE_OPEN_ERROR);
  EXPECT_EQ(XOPOpenFile(path.c_str(), 0, &file), FILE_OPEN_ERROR);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(xophost::call_count("XOPOpenFile"), 2);
}

}  // namespace
}  // namespace host_test
