// XMLSAVEFILE and the holding stream: Windows cannot replace a file that a
// stream holds open without delete sharing, so a save closes the holding
// stream, replaces the file and takes the stream again under the same file ID,
// on every system alike.
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "support/module_test.h"

namespace vardex_test {
namespace {

const char kDocument[] = "<root><item>1</item></root>";

// Whether descriptor `descriptor` is open on the file that `path` names now.
bool descriptor_names(int descriptor, const std::string& path) {
#ifdef _WIN32
  const auto identity = [](HANDLE handle, BY_HANDLE_FILE_INFORMATION* info) {
    return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, info);
  };
  BY_HANDLE_FILE_INFORMATION held{}, named{};
  const HANDLE file =
      CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  const bool known = identity(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), &held) &&
                     identity(file, &named);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return known && held.dwVolumeSerialNumber == named.dwVolumeSerialNumber &&
         held.nFileIndexHigh == named.nFileIndexHigh && held.nFileIndexLow == named.nFileIndexLow;
#else
  struct stat held {
  }, named{};
  return fstat(descriptor, &held) == 0 && stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
#endif
}

using HoldingStreamTest = ModuleTest;

TEST_F(HoldingStreamTest, SaveReplacesTheFileAndHoldsTheNewOneUnderTheSameId) {
  const std::string path = temp_path("a.xml");
  const double fileID = open_xml(kDocument, "a.xml");
  ASSERT_EQ(
      call("XMLsetNodeStr", {fileID, std::string("//item"), std::string(""), std::string("2")})
          .code,
      0);
  UnseenByHost unseen;
  const bool countsOpens = unseen.sees("XOPOpenFile");
  const long opensBefore = xophost::call_count("XOPOpenFile");

  const CallOutcome saved = call("XMLSAVEFILE", {fileID});
  EXPECT_EQ(saved.code, 0);
  EXPECT_NE(read_file(path).find("<item>2</item>"), std::string::npos);
  if (countsOpens) {
    EXPECT_EQ(xophost::call_count("XOPOpenFile"), opensBefore + 1) << "the stream is taken again";
  }
  EXPECT_TRUE(descriptor_names(static_cast<int>(fileID), path)) << "the file ID holds the new file";
  EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  if (unseen) GTEST_SKIP() << unseen;
}

// With a lower descriptor free, the stream taken again gets that number; the
// file ID stays the document's all the same, and no other document gets it.
TEST_F(HoldingStreamTest, AStreamTakenAgainUnderAnotherNumberLeavesTheIdHeld) {
  const double first = open_xml(kDocument, "a.xml");
  const double second = open_xml(kDocument, "b.xml");
  ASSERT_EQ(call("XMLcloseFile", {first, 0.0}).code, 0);

  ASSERT_EQ(call("XMLSAVEFILE", {second}).code, 0);
  const double third = open_xml(kDocument, "c.xml");
  EXPECT_NE(third, second);
  EXPECT_EQ(call("XMLdocDump", {second}).code, 0) << "still open under its ID";
  ASSERT_EQ(call("XMLSAVEFILE", {second}).code, 0) << "and saved again";

  // Closed, the document lets go of its stream and its ID: both numbers are
  // free again, the lower one first.
  ASSERT_EQ(call("XMLcloseFile", {second, 1.0}).code, 0);
  ASSERT_EQ(call("XMLcloseFile", {third, 0.0}).code, 0);
  EXPECT_EQ(open_xml(kDocument, "d.xml"), first);
  EXPECT_EQ(open_xml(kDocument, "e.xml"), second);
}

// A close that fails stops the save, as for a close with saving; a stream
// that cannot be taken again after the save leaves the save standing. Either
// way the document keeps its ID, and saves and closes as before.
TEST_F(HoldingStreamTest, HostFailuresAroundTheSaveKeepTheDocument) {
  const struct {
    const char* operation;
    int injected;
    int code;
    bool saved;
  } cases[] = {
      {"XOPCloseFile", FILE_CLOSE_ERROR, FILE_CLOSE_ERROR, false},
      {"XOPOpenFile", FILE_OPEN_ERROR, 0, true},
  };
  UnseenByHost unseen;
  for (const auto& c : cases) {
    if (!unseen.sees(c.operation)) continue;
    SCOPED_TRACE(c.operation);
    const std::string path = temp_path(std::string(c.operation) + ".xml");
    const double fileID = open_xml(kDocument, std::string(c.operation) + ".xml");
    xophost::fail_call(c.operation, 1, c.injected);
    const CallOutcome outcome = call("XMLSAVEFILE", {fileID});
    xophost::clear_faults();
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(read_file(path) != kDocument, c.saved);

    EXPECT_NE(open_xml(kDocument, "other.xml"), fileID) << "the ID stays the document's";
    EXPECT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
    EXPECT_NE(read_file(path), kDocument);
    EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
    EXPECT_EQ(call("XMLcloseFile", {-1.0, 0.0}).code, 0);
  }
  if (unseen) GTEST_SKIP() << unseen;
}

}  // namespace
}  // namespace vardex_test
