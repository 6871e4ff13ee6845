// How many cores the process may run on. One file per system implements it:
// cores_posix.cpp asks Linux for the process's CPU affinity (sched_getaffinity)
// and macOS, which has no affinity masks, for the cores there are;
// cores_windows.cpp counts the processors of the process's affinity mask
// (GetProcessAffinityMask). std::thread::hardware_concurrency() counts every
// core of the machine, also for a process pinned to a few of them.
#pragma once

#include <cstddef>

namespace vardex {

namespace platform {

// At least 1.
size_t usable_cores();

}  // namespace platform

}  // namespace vardex
