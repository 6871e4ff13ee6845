/*
 * Checks the simulated host's Handles: resizable byte blocks reached through a double pointer,
 * with a stored length instead of a closing NUL. Growth may move the block while the Handle itself
 * stays the same, so its bytes must be reached through the Handle again after a resize. Each
 * allocation is disposed exactly once; OwnedHandle does that where disposal is not itself under
 * test.
 */
#include <cstring>
#include <string>

#include "host_fixture.h"

namespace host_test {
namespace {

using HandlesTest = HostTest;

TEST_F(HandlesTest, SizeIsTheExactLengthWithoutTerminator) {
  OwnedHandle handle(WMNewHandle(0));
  ASSERT_NE(handle.get(), nullptr);
  EXPECT_EQ(WMGetHandleSize(handle.get()), 0);

  EXPECT_EQ(WMPtrAndHand("abc", handle.get(), 3), 0);
  EXPECT_EQ(WMPtrAndHand("de", handle.get(), 2), 0);
  EXPECT_EQ(WMGetHandleSize(handle.get()), 5);
  EXPECT_EQ(handle.bytes(), "abcde");

  EXPECT_EQ(WMSetHandleSize(handle.get(), 2), 0);
  EXPECT_EQ(handle.bytes(), "ab");
  EXPECT_EQ(WMSetHandleSize(handle.get(), 100000), 0);
  EXPECT_EQ(WMGetHandleSize(handle.get()), 100000);
  EXPECT_EQ(std::string(*handle.get(), 2), "ab");  // kept across the move
}

// The source lies inside the block being enlarged, so if growth moves the block, the old address
// no longer holds the bytes to append. Each pass doubles the text: 3 bytes after twelve passes are
// 3 x 4096 = 12288.
TEST_F(HandlesTest, AppendingFromInsideTheHandleSurvivesItsGrowth) {
  OwnedHandle handle(std::string("xyz"));
  for (int i = 0; i < 12; ++i)
    ASSERT_EQ(WMPtrAndHand(*handle.get(), handle.get(), WMGetHandleSize(handle.get())), 0);
  const std::string bytes = handle.bytes();
  ASSERT_EQ(bytes.size(), 3u << 12);
  EXPECT_EQ(bytes.find_first_not_of("xyz"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "xyz");
}

TEST_F(HandlesTest, FailedAllocationsAnswerNullOrOutOfMemory) {
  EXPECT_EQ(WMNewHandle(-1), nullptr);
  OwnedHandle handle(WMNewHandle(4));
  ASSERT_NE(handle.get(), nullptr);
  // A refused resize or append must leave the former size, 4, in force.
  EXPECT_EQ(WMSetHandleSize(handle.get(), -5), NOMEM);
  EXPECT_EQ(WMGetHandleSize(handle.get()), 4);
  EXPECT_EQ(WMPtrAndHand("a", handle.get(), -1), NOMEM);
  EXPECT_EQ(WMGetHandleSize(handle.get()), 4);
}

TEST_F(HandlesTest, LiveCountFollowsNewAndDisposeAndNullIsIgnored) {
  const size_t before = xophost::live_handle_count();
  Handle first = WMNewHandle(1);
  Handle second = xophost::new_handle_with("two");
  EXPECT_EQ(xophost::live_handle_count(), before + 2);
  WMDisposeHandle(first);
  WMDisposeHandle(nullptr);
  EXPECT_EQ(xophost::live_handle_count(), before + 1);
  WMDisposeHandle(second);
  EXPECT_EQ(xophost::live_handle_count(), before);
}

TEST_F(HandlesTest, DisposingTwiceStopsTheHost) {
  Handle handle = WMNewHandle(1);
  WMDisposeHandle(handle);
  // The second dispose runs in the death test's child process, so stopping the host does not end
  // the suite.
  EXPECT_DEATH(WMDisposeHandle(handle), "not live");
}

TEST_F(HandlesTest, GetCStringFromHandleLimitsAndTerminates) {
  // The module asks for at most 511 bytes of a path.
  constexpr int kLimit = 511;
  // The limit does not count the terminator, hence one byte more.
  char buffer[kLimit + 1];
  EXPECT_EQ(GetCStringFromHandle(nullptr, buffer, kLimit), USING_NULL_STRVAR);

  struct Case {
    size_t length;
    int code;
  };
  // A text of 511 bytes just fits. At 512 the answer is STR_TOO_LONG, yet the buffer still
  // receives the first 511 bytes and a NUL.
  for (const Case& c :
       {Case{0, 0}, Case{511, 0}, Case{512, STR_TOO_LONG}, Case{2000, STR_TOO_LONG}}) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'p');
    // The distinct first byte shows that a text cut short keeps its beginning.
    if (!text.empty()) text[0] = 'q';
    OwnedHandle handle(text);
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetCStringFromHandle(handle.get(), buffer, kLimit), c.code);
    EXPECT_EQ(std::string(buffer), text.substr(0, kLimit));
  }
}

TEST_F(HandlesTest, PutCStringInHandleReplacesTheBytesWithoutTheNul) {
  OwnedHandle handle(std::string("a much longer former text"));
  EXPECT_EQ(PutCStringInHandle("short", handle.get()), 0);
  EXPECT_EQ(handle.bytes(), "short");
  EXPECT_EQ(PutCStringInHandle("", handle.get()), 0);
  EXPECT_EQ(WMGetHandleSize(handle.get()), 0);
  EXPECT_EQ(PutCStringInHandle("x", nullptr), USING_NULL_STRVAR);
}

TEST_F(HandlesTest, HostConversionsKeepEmbeddedNulBytes) {
  // The length is given because a string built from the literal alone would end at the NUL and
  // hold just "a".
  const std::string bytes("a\0b", 3);
  OwnedHandle handle(bytes);
  EXPECT_EQ(WMGetHandleSize(handle.get()), 3);
  EXPECT_EQ(handle.bytes(), bytes);
  EXPECT_EQ(xophost::handle_bytes(nullptr), "");
}

}  // namespace
}  // namespace host_test
