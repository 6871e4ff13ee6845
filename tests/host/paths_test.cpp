// XOPOpenFile and XOPCloseFile as every host has them. The paths each system's
// Igor takes are in paths_posix_test.cpp and paths_windows_test.cpp.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "paths_fixture.h"
#include "support/test_system.h"

namespace host_test {
namespace {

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
  // The size is read while the stream is still open, so it is the opening that empties the file,
  // not the close.
  EXPECT_EQ(std::filesystem::file_size(path), 0u);  // emptied at once
  EXPECT_EQ(XOPCloseFile(writing), 0);

  const std::string fresh = dir_ + "/new.xml";
  ASSERT_EQ(XOPOpenFile(fresh.c_str(), 1, &writing), 0);
  EXPECT_EQ(XOPCloseFile(writing), 0);
  EXPECT_TRUE(std::filesystem::exists(fresh));
}

TEST_F(FilesTest, FailuresAreReportedWithTheirCodes) {
  // A non-null start value makes the nullptr check below prove that a failed open clears the
  // caller's reference.
  XOP_FILE_REF file = reinterpret_cast<XOP_FILE_REF>(1);
  EXPECT_EQ(XOPOpenFile((dir_ + "/missing.xml").c_str(), 0, &file), FILE_OPEN_ERROR);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(XOPOpenFile((dir_ + "/no/such/folder.xml").c_str(), 1, &file), FILE_OPEN_ERROR);
  // The slash and MAX_PATH_LEN letters make a path one byte over the limit, which gets its own
  // code instead of the general open error.
  EXPECT_EQ(XOPOpenFile(("/" + std::string(MAX_PATH_LEN, 'a')).c_str(), 0, &file), PATH_TOO_LONG);
  EXPECT_EQ(XOPOpenFile("Macintosh HD::x", 0, &file), FILE_OPEN_ERROR);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(XOPCloseFile(nullptr), FILE_CLOSE_ERROR);
}

TEST_F(FilesTest, AnInjectedCloseFailureStillClosesTheStream) {
  const std::string path = dir_ + "/a.xml";
  XOP_FILE_REF file = nullptr;
  ASSERT_EQ(XOPOpenFile(path.c_str(), 1, &file), 0);
  // The descriptor number is taken now because the stream may not be touched once it has been
  // closed.
  const int descriptor = fileno(file);
  xophost::fail_call("XOPCloseFile", 1, FILE_CLOSE_ERROR);
  EXPECT_EQ(XOPCloseFile(file), FILE_CLOSE_ERROR);
  EXPECT_FALSE(vardex_test::descriptor_is_open(descriptor));

  // The 1 counts from this point, not from the start of the test: one open has already succeeded
  // above, yet the next one fails. The call count of 2 below includes the injected failure.
  xophost::fail_call("XOPOpenFile", 1, FILE_OPEN_ERROR);
  EXPECT_EQ(XOPOpenFile(path.c_str(), 0, &file), FILE_OPEN_ERROR);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(xophost::call_count("XOPOpenFile"), 2);
}

}  // namespace
}  // namespace host_test
