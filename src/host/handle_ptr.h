// Ownership of a working Handle the module makes for itself (a scratch handle,
// a wave's text data): disposed of when it goes out of scope, on every path.
#pragma once

#include <memory>

#include "host/XOP.h"

namespace vardex {

struct DisposeHandleDeleter {
  void operator()(Handle handle) const { WMDisposeHandle(handle); }
};

// Handle is char**, so the pointer this owns is the Handle itself.
using HandlePtr = std::unique_ptr<char*, DisposeHandleDeleter>;

// Makes `scratch` a new empty Handle, through which text goes into wave cells.
// Returns 0, or NOMEM when the host made none (WMNewHandle gives no other
// reason).
int new_scratch_handle(HandlePtr& scratch);

}  // namespace vardex
