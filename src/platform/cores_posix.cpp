// Linux and macOS: the cores of the process's affinity on Linux, every core
// on macOS, which gives a process no affinity mask.
#include <algorithm>
#include <thread>

#include "platform/cores.h"

#ifdef __linux__
#include <sched.h>
#endif

namespace vardex {

namespace platform {

size_t usable_cores() {
#ifdef __linux__
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  // A mask of more CPUs than cpu_set_t holds fails the call: then every core.
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform

}  // namespace vardex
