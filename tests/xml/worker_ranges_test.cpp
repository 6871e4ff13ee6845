// The ranges a selection is cut into, the threads that run them, and how a
// failure on one of them reaches the caller.
#include "xml/worker_ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "platform/cores.h"
#include "support/test_system.h"

namespace vardex {
bool operator==(const Range& a, const Range& b) { return a.begin == b.begin && a.end == b.end; }
}  // namespace vardex

using namespace vardex;

namespace {

TEST(WorkerRanges, RangesCoverEveryItemOnceInOrder) {
  struct Case {
    size_t items, workers;
    std::vector<Range> ranges;
  } cases[] = {
      {10, 3, {{0, 3}, {3, 6}, {6, 10}}},
      {5, 1, {{0, 5}}},
      {2, 4, {{0, 1}, {1, 2}}},  // no range is empty
      {0, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " items on " << c.workers);
    EXPECT_TRUE(split_into(c.items, c.workers) == c.ranges);
  }
}

TEST(WorkerRanges, WorkerCountFollowsTheEnvironmentOrTheSelection) {
  // The cores this process may run on, which a pinned run of the suite has
  // fewer of than the machine.
  const size_t cores = platform::usable_cores();
  struct Case {
    const char* asked;  // null: not set
    size_t items;
    size_t workers;
  } cases[] = {
      {nullptr, 100, 1},  // a small selection stays on the calling thread
      {nullptr, 100000000, cores},
      {"3", 10, 3},
      {"3", 2, 2},  // never more workers than items
      {"1", 100000000, 1},
      {"0", 100, 1},  // not a count: the module's own choice
      {"two", 100, 1},
      {"3x", 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.asked ? c.asked : "unset") << ", " << c.items);
    std::optional<vardex_test::EnvironmentVariable> asked;
    if (c.asked != nullptr) asked.emplace("VARDEX_WORKERS", c.asked);
    EXPECT_EQ(workers_for(c.items), c.workers);
  }
}

TEST(WorkerRanges, EveryWorkRunsOnceAndTheFirstFailureComesBackAfterAllAreJoined) {
  constexpr size_t kCount = 6;
  std::atomic<int> runs[kCount] = {};
  std::thread::id first;
  const auto work = [&](size_t i) {
    if (i == 0) first = std::this_thread::get_id();
    // Work 4 fails first, yet work 2's failure is the one that comes back;
    // and the runs that take longest are all counted by the time it does.
    if (i == 4) throw std::runtime_error("later work");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (i == 2) throw std::bad_alloc();
    ++runs[i];
  };
  EXPECT_THROW(run_on_workers(kCount, work), std::bad_alloc);
  EXPECT_EQ(first, std::this_thread::get_id());
  for (size_t i = 0; i < kCount; ++i) EXPECT_EQ(runs[i], i == 2 || i == 4 ? 0 : 1) << i;

  run_on_workers(0, [](size_t) { ADD_FAILURE() << "no work to run"; });
}

}  // namespace
