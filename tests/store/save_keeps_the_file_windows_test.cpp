// Where save_keeps_the_file_posix_test.cpp checks what only Linux and macOS
// files carry, Windows has nothing to check: each test says why. What a save
// does when the system refuses it (no room, attributes or an owner a new file
// cannot keep) is checked on every system by SystemRefusalsTest.
#include <gtest/gtest.h>

namespace vardex_test {
namespace {

TEST(SaveKeepsTheFileOnPosixTest, InPlaceSaveThatCannotGetRoomLeavesTheFile) {
  GTEST_SKIP() << "Windows has no limit on the size of the files a process writes (RLIMIT_FSIZE); "
                  "a full disk is SaveKeepsTheFileTest.InPlaceSaveWhereRoomCannotBePreallocated";
}

TEST(SaveKeepsTheFileOnPosixTest, FileSizeLimitRefusesTheSaveWhateverTheHostDoesWithTheSignal) {
  GTEST_SKIP() << "Windows has no limit on the size of the files a process writes, and no signal "
                  "(SIGXFSZ) that a write past it raises";
}

TEST(SaveKeepsTheFileOnPosixTest, NamedPipesAndSocketsAreRefusedAtOnce) {
  GTEST_SKIP() << "a Windows folder holds no named pipe or socket in a file's place: pipes have "
                  "names of their own (\\\\.\\pipe\\NAME), and a save to one is refused before "
                  "anything is written, since no new file can be made beside it";
}

TEST(SaveKeepsTheFileOnPosixTest, ExtendedAttributesStayWithTheFile) {
  GTEST_SKIP() << "Windows files have no extended attributes; their counterpart, alternate data "
                  "streams, does not exist under Wine";
}

TEST(SaveKeepsTheFileOnPosixTest, TheSavedFileHasTheFormerFilesAccessListAndNoOther) {
  GTEST_SKIP() << "a Windows file's access list is in its security descriptor, which a save does "
                  "not carry over and Wine does not enforce";
}

TEST(SaveKeepsTheFileOnPosixTest, UnwritableFolderOrAnotherOwnerIsWrittenInPlace) {
  GTEST_SKIP() << "a folder forbids new files on Windows through its access control list, which "
                  "Wine does not enforce, and a Windows save has no owner or group to keep";
}

}  // namespace
}  // namespace vardex_test
