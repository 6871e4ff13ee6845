// The routines Igor64.exe exports that a module linked with the XOP
// Toolkit imports by name (the toolkit's XOPSupport calls them for every
// Handle on Windows). This library is the host's Igor64.exe: each routine is
// answered by the stand-in's own Handle operations, so a module's Handles are
// the host's, counted and faulted as theirs are. Every other routine the
// module imports is defined by the build (refused_routines.cpp, written from
// the module's import table) to stop the program loudly.
#include <cstdio>
#include <cstdlib>

#include "host/XOP.h"

#define IGOR_ROUTINE extern "C" __declspec(dllexport)

namespace {

// What the last memory routine left for MemError: 0 or the host's code.
int lastMemoryError = 0;

}  // namespace

IGOR_ROUTINE Handle NewHandle(BCInt size) {
  Handle handle = WMNewHandle(size);
  lastMemoryError = handle == nullptr ? NOMEM : 0;
  return handle;
}

IGOR_ROUTINE void DisposeHandle(Handle handle) { WMDisposeHandle(handle); }

IGOR_ROUTINE BCInt GetHandleSize(Handle handle) { return WMGetHandleSize(handle); }

IGOR_ROUTINE void SetHandleSize(Handle handle, BCInt size) {
  lastMemoryError = WMSetHandleSize(handle, size);
}

IGOR_ROUTINE int MemError(void) { return lastMemoryError; }

IGOR_ROUTINE int PtrAndHand(const void* bytes, Handle handle, BCInt count) {
  return lastMemoryError = WMPtrAndHand(bytes, handle, count);
}

// Called by every routine the stand-in does not provide.
extern "C" void vardex_refused_igor_routine(const char* name) {
  std::fprintf(stderr,
               "xophost: the module called Igor64.exe's %s, which this host does not provide\n",
               name);
  std::abort();
}
