// Ownership of a working Handle the module makes for itself (a scratch handle,
// a wave's text data): disposed of when it goes out of scope, on every path.
#pragma once

#include <memory>

#include "host/XOP.h"

struct DisposeHandleDeleter {
  void operator()(Handle handle) const { DisposeHandle(handle); }
};

// Handle is char**, so the pointer this owns is the Handle itself.
using HandlePtr = std::unique_ptr<char*, DisposeHandleDeleter>;
