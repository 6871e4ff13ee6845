// Number arguments that name integers: single precision, halves away from
// zero, and the smallest integer for what no integer holds.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "entry/call_outcome.h"
#include "host/whole_number.h"

using namespace vardex;

namespace {

// Narrowing to float comes before rounding: 16777217 is 2^24 + 1, which float can't hold, so it
// becomes 16777216. 9.3e18 lies past the 64-bit limit of about 9.22e18 and gives the smallest
// integer, as NaN and the infinities do.
TEST(WholeNumber, RoundsInSinglePrecisionHalvesAwayFromZero) {
  constexpr int64_t smallest = std::numeric_limits<int64_t>::min();
  const std::vector<std::pair<double, int64_t>> cases = {
      {2.5, 3},
      {-0.5, -1},
      {-1.5, -2},
      {4.49, 4},
      {3.4, 3},
      {3.5, 4},
      {2.4999, 2},
      {-0.6, -1},
      {-0.0, 0},
      {16777217.0, 16777216},
      {NAN, smallest},
      {INFINITY, smallest},
      {-INFINITY, smallest},
      {1e300, smallest},
      {9.3e18, smallest},
      {-9.3e18, smallest},
      {-16777216.4, -16777216},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(whole_number_64(value), expected) << value;
  EXPECT_EQ(whole_number_32(7.5), 8);
  // 3e9 is above the 32-bit maximum of 2147483647.
  EXPECT_EQ(whole_number_32(3e9), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(whole_number_32(NAN), std::numeric_limits<int32_t>::min());
}

// A withheld code turns into 0 and other codes pass unchanged. The withheld codes are no plain
// range: 10006 gets through under xpath_failures although 10005 and 10007 don't, and fileid_only
// holds back just 10010 among these.
TEST(ResultRule, WithholdsOnlyTheCodesOfEachClass) {
  struct Case {
    int code;
    int xpath, fileid, nothing;
  };
  const std::vector<Case> cases = {
      {10003, 0, 10003, 10003},
      {10004, 0, 10004, 10004},
      {10005, 0, 10005, 10005},
      {10007, 0, 10007, 10007},
      {10010, 0, 0, 10010},
      {10006, 10006, 10006, 10006},
      {1, 1, 1, 1},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(code_for_host(c.code, Withheld::xpath_failures), c.xpath) << c.code;
    EXPECT_EQ(code_for_host(c.code, Withheld::fileid_only), c.fileid) << c.code;
    EXPECT_EQ(code_for_host(c.code, Withheld::nothing), c.nothing) << c.code;
  }
}

}  // namespace
