#include "xml/worker_ranges.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

#include "platform/cores.h"

namespace vardex {

namespace {

// The fewest items a worker is given before another core is taken. Measured
// on the flat and deep documents (docs/speed.md, "The wave on several
// cores"): below some 10^5 nodes, starting the threads, their first touches
// of memory and the walk that finds where each range's paths start cost
// about what the ranges save.
constexpr size_t kItemsPerWorker = 65536;

// The worker count the environment asks for; 0 when it asks for none.
size_t asked_workers() {
  const char* text = std::getenv("VARDEX_WORKERS");
  if (text == nullptr) return 0;
  size_t count = 0;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, count);
  return error == std::errc() && at == end ? count : 0;
}

// Joins every thread it holds when it goes, however the caller leaves.
class Joined {
 public:
  explicit Joined(size_t capacity) { threads_.reserve(capacity); }
  ~Joined() {
    for (std::thread& thread : threads_) thread.join();
  }
  Joined(const Joined&) = delete;
  Joined& operator=(const Joined&) = delete;

  // Starts `run` on a thread of its own; false when the system gives none.
  bool start(std::function<void()> run) {
    try {
      threads_.emplace_back(std::move(run));
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace

size_t workers_for(size_t items) {
  if (const size_t asked = asked_workers()) return std::max<size_t>(1, std::min(asked, items));
  return std::max<size_t>(1, std::min(platform::usable_cores(), items / kItemsPerWorker));
}

std::vector<Range> split_into(size_t items, size_t workers) {
  std::vector<Range> ranges;
  const size_t count = std::min(items, workers);
  ranges.reserve(count);
  for (size_t i = 0; i < count; ++i) ranges.push_back({items * i / count, items * (i + 1) / count});
  return ranges;
}

void run_on_workers(size_t count, const std::function<void(size_t)>& work) {
  if (count == 0) return;
  std::vector<std::exception_ptr> failures(count);
  const auto run = [&work, &failures](size_t i) {
    try {
      work(i);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  {
    Joined threads(count - 1);
    for (size_t i = 1; i < count; ++i) {
      if (!threads.start([&run, i] { run(i); })) run(i);
    }
    run(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace vardex
