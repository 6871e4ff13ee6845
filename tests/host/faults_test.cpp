/*
 * Arms failures in the simulated host's calls and checks what a caller then sees: the chosen call
 * answers null or the given code, existing handles keep their bytes, and the calls around it still
 * work. An armed fault names an operation, which call of it is to fail, and the code. Faults and
 * call counts are state of the host, so the fixture resets it around each test.
 */
#include <stdexcept>

#include "host_fixture.h"

namespace host_test {
namespace {

using FaultsTest = HostTest;

// WMNewHandle can only answer null, so the code 77 does not reach the caller. The failed call is
// counted too, which makes three.
TEST_F(FaultsTest, TheNthCallFailsOnceAndTheOthersSucceed) {
  xophost::fail_call("WMNewHandle", 2, 77);
  OwnedHandle first(WMNewHandle(1));
  EXPECT_NE(first.get(), nullptr);
  EXPECT_EQ(WMNewHandle(1), nullptr);
  OwnedHandle third(WMNewHandle(1));
  EXPECT_NE(third.get(), nullptr);
  EXPECT_EQ(xophost::call_count("WMNewHandle"), 3);
}

TEST_F(FaultsTest, ResizeAndAppendFailuresLeaveTheHandleAlone) {
  OwnedHandle handle(std::string("keep"));
  xophost::fail_call("WMSetHandleSize", 1, NOMEM);
  EXPECT_EQ(WMSetHandleSize(handle.get(), 1000), NOMEM);
  EXPECT_EQ(handle.bytes(), "keep");

  xophost::fail_call("WMPtrAndHand", 1, 55);
  EXPECT_EQ(WMPtrAndHand("more", handle.get(), 4), 55);
  EXPECT_EQ(handle.bytes(), "keep");

  xophost::fail_call("PutCStringInHandle", 1, NOMEM);
  EXPECT_EQ(PutCStringInHandle("other", handle.get()), NOMEM);
  EXPECT_EQ(handle.bytes(), "keep");
}

TEST_F(FaultsTest, CodeReturningOperationsAnswerTheInjectedCode) {
  char buffer[MAX_PATH_LEN + 1];
  OwnedHandle text(std::string("fine"));
  xophost::fail_call("GetCStringFromHandle", 1, STR_TOO_LONG);
  EXPECT_EQ(GetCStringFromHandle(text.get(), buffer, MAX_PATH_LEN), STR_TOO_LONG);
  EXPECT_EQ(GetCStringFromHandle(text.get(), buffer, MAX_PATH_LEN), 0);

  xophost::fail_call("GetNativePath", 1, PATH_TOO_LONG);
  EXPECT_EQ(GetNativePath("a.xml", buffer), PATH_TOO_LONG);

  waveHndl wave = nullptr;
  CountInt sizes[MAX_DIMENSIONS + 1] = {1, 0};
  xophost::fail_call("MDMakeWave", 1, 9);
  EXPECT_EQ(MDMakeWave(&wave, "w", nullptr, sizes, TEXT_WAVE_TYPE, 1), 9);
  // A failed make leaves nothing behind: the caller's pointer stays null and no wave is found by
  // name.
  EXPECT_EQ(wave, nullptr);
  EXPECT_EQ(xophost::find_wave("w"), nullptr);
}

TEST_F(FaultsTest, SeveralFaultsMayBeArmedAndClearFaultsDisarmsThem) {
  xophost::fail_call("WMNewHandle", 1, 3);
  xophost::fail_call("WMNewHandle", 3, 4);
  EXPECT_EQ(WMNewHandle(0), nullptr);
  OwnedHandle second(WMNewHandle(0));
  EXPECT_NE(second.get(), nullptr);
  EXPECT_EQ(WMNewHandle(0), nullptr);

  xophost::fail_call("WMNewHandle", 1, 5);
  xophost::clear_faults();
  OwnedHandle fourth(WMNewHandle(0));
  EXPECT_NE(fourth.get(), nullptr);
}

TEST_F(FaultsTest, UnknownOperationsAndBadArgumentsAreRefused) {
  EXPECT_THROW(xophost::fail_call("NewHandle", 1, 1), std::invalid_argument);
  EXPECT_THROW(xophost::fail_call("XOPNotice", 1, 1), std::invalid_argument);  // cannot fail
  // Calls are numbered from 1, and a code of 0 would read as success, so neither can describe a
  // failure.
  EXPECT_THROW(xophost::fail_call("WMNewHandle", 0, 1), std::invalid_argument);
  EXPECT_THROW(xophost::fail_call("WMNewHandle", 1, 0), std::invalid_argument);
}

TEST_F(FaultsTest, ResetForgetsCountsAndFaults) {
  xophost::fail_call("WMNewHandle", 2, 3);
  OwnedHandle first(WMNewHandle(0));
  XOPNotice("x");
  EXPECT_EQ(xophost::call_count("XOPNotice"), 1);
  // The fault for call 2 is still pending here. If it survived with a fresh count, the second
  // allocation below would be null. The first handle is disposed only when the test ends, so a
  // reset must leave live handles valid.
  xophost::reset();
  EXPECT_EQ(xophost::call_count("WMNewHandle"), 0);
  OwnedHandle second(WMNewHandle(0));
  OwnedHandle third(WMNewHandle(0));
  EXPECT_NE(third.get(), nullptr);
}

}  // namespace
}  // namespace host_test
