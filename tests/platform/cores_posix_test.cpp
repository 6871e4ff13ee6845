// The cores a process may run on follow its CPU affinity on Linux, so a
// process pinned to a few CPUs starts no more workers than it has CPUs.
#include "platform/cores.h"

#include <gtest/gtest.h>

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace vardex {
namespace {

TEST(UsableCores, AtLeastOneAndNoMoreThanTheMachineHas) {
  const size_t cores = platform::usable_cores();
  EXPECT_GE(cores, 1u);
  if (std::thread::hardware_concurrency() > 0) {
    EXPECT_LE(cores, std::thread::hardware_concurrency());
  }
}

#ifdef __linux__
TEST(UsableCores, FollowTheAffinity) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(platform::usable_cores(), static_cast<size_t>(CPU_COUNT(&before)));
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const size_t pinned = platform::usable_cores();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(pinned, 1u);
}
#endif

}  // namespace
}  // namespace vardex
