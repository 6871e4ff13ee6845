// Windows: the processors of the process's affinity mask, within its
// processor group.
#include <windows.h>

#include <bitset>
#include <thread>

#include "platform/cores.h"

namespace vardex {

namespace platform {

size_t usable_cores() {
  DWORD_PTR process = 0, system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0)
    return std::bitset<sizeof process * 8>(process).count();
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? cores : 1;
}

}  // namespace platform

}  // namespace vardex
