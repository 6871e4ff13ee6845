// The one step of resolving a path that differs between hosts: a native path
// as GetNativePath gives it, in the form the system's file calls take. One
// file per system: system_path_posix.cpp (Igor for macOS, and the stand-in
// host on Linux, where colon paths are HFS paths) and system_path_windows.cpp
// (Igor for Windows, whose native paths are the system's already).
#pragma once

#include "host/XOP.h"

namespace vardex {

// Writes the system's form of `nativePath` into `systemPath`; returns 0 or
// the host's code.
int system_path(const char* nativePath, char systemPath[MAX_PATH_LEN + 1]);

}  // namespace vardex
