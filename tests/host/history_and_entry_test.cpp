/*
 * Checks the simulated host's history, which keeps each notice and passes it to a listener, and
 * the record through which host and module exchange version, entry point, message, items and
 * result. The history test runs on a freshly reset host; the record test uses no fixture and
 * supplies its own record.
 */
#include <string>
#include <vector>

#include "host_fixture.h"

namespace host_test {
namespace {

using HistoryTest = HostTest;

TEST_F(HistoryTest, EachNoticeIsOneEntryKeptByteForByte) {
  std::vector<std::string> heard;
  // The entry is copied because a view does not own its bytes. The listener refers to a local
  // vector, so it is removed before that vector goes away.
  xophost::set_history_listener([&](std::string_view entry) { heard.emplace_back(entry); });
  // Longer than the blocks the history keeps its entries in, between short ones.
  const std::string longer(3u << 20, 'x');
  XOPNotice("first line\r");
  XOPNotice("two\rlines\r");
  XOPNotice("");
  XOPNotice(longer.c_str());
  XOPNotice("\xC3\xA9t\xC3\xA9\r");
  xophost::set_history_listener(nullptr);

  const std::vector<std::string> expected = {"first line\r", "two\rlines\r", "", longer,
                                             "\xC3\xA9t\xC3\xA9\r"};
  EXPECT_EQ(xophost::history(), expected);
  EXPECT_EQ(heard, expected);
  xophost::clear_history();
  EXPECT_TRUE(xophost::history().empty());
}

TEST(EntryProtocolTest, TheRecordCarriesVersionMessageItemsAndResult) {
  static int entered = 0;
  XOPRecord record{};
  XOPRecord* pointer = &record;
  record.hostVersion = 912;
  XOPInit(&pointer);
  EXPECT_EQ(igorVersion, 912);

  SetXOPEntry([] { ++entered; });
  ASSERT_NE(record.entry, nullptr);
  record.entry();
  EXPECT_EQ(entered, 1);

  record.message = FUNCADDRS;
  record.itemCount = 1;
  record.items[0] = 14;
  record.items[1] = 99;
  EXPECT_EQ(GetXOPMessage(), 15);
  EXPECT_EQ(GetXOPItem(0), 14);
  EXPECT_EQ(GetXOPItem(1), 0);  // beyond the items the message carries
  EXPECT_EQ(GetXOPItem(-1), 0);
  // 2^40 does not fit in 32 bits, so a narrowed result would show.
  SetXOPResult(int64_t{1} << 40);
  EXPECT_EQ(record.result, int64_t{1} << 40);
  // The record is a local variable, so the host must not keep pointing at it after the test.
  XOPInit(nullptr);
}

}  // namespace
}  // namespace host_test
