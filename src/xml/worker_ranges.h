// The work a call does on a finished tree after the parse (node contents,
// tokens, paths), cut into ranges of neighbouring nodes and run on several
// threads at once for a large selection.
//
// Every thread is started and joined within the one call that uses it: the
// host still calls the module on one thread, one call at a time, and only the
// calling thread calls the host. What the ranges run must read the tree only
// and keep what it makes in its own range's state.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace vardex {

struct Range {
  size_t begin = 0, end = 0;  // the items [begin, end)
};

// How many workers share the work on `items` items: as many cores as the
// process may run on (platform/cores.h), but only while each gets a range
// large enough to repay the start of a thread, so one core or a small selection gives 1 (the
// calling thread alone). VARDEX_WORKERS=N in the environment asks for N workers on any selection of
// N items or more (fewer on a smaller one), as the tests and the benchmark do; 0 or anything but a
// number leaves the choice to the module.
size_t workers_for(size_t items);

// [0, items) cut into `workers` ranges of near-equal size, in order; none when
// there are no items, fewer than `workers` when there are fewer items.
std::vector<Range> split_into(size_t items, size_t workers);

// Runs work(i) for each i in [0, count): 0 on the calling thread, the others
// on a thread each (on the calling thread too when the system gives no more
// threads). Returns once every thread is joined; then rethrows the first
// exception (in the order of i) any of them threw.
void run_on_workers(size_t count, const std::function<void(size_t)>& work);

}  // namespace vardex
