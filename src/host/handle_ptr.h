// Ownership of a working Handle the module makes for itself (a scratch handle,
// a wave's text data): disposed of when it goes out of scope, on every path.
#pragma once

#include <memory>

#include "host/XOP.h"

namespace vardex {

struct DisposeHandleDeleter {
  void operator()(Handle handle) const { DisposeHandle(handle); }
};

// Handle is char**, so the pointer this owns is the Handle itself.
using HandlePtr = std::unique_ptr<char*, DisposeHandleDeleter>;

// What a function answers when the host makes it no scratch Handle: the host's
// memory error (XMLlistXPath, XMLelemlist), or out of memory whatever the host
// says (XMLWaveFmXPath, XMLlistAttr). Igor's memory error after a failed
// NewHandle is out of memory, so the two differ only where a host fails the
// call with another code, as the stand-in's fault injection can.
enum class NoScratchHandle { memory_error,
                             out_of_memory };

// Makes `scratch` a new empty Handle, through which text goes into wave cells.
// Returns 0, or the code `report` gives when the host made none.
int new_scratch_handle(HandlePtr& scratch, NoScratchHandle report);

}  // namespace vardex
