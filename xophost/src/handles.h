// The host's Handles. A Handle points at the first field of its block, the
// data pointer, so the block is found again from the Handle alone. The data
// pointer is never null (an empty Handle still owns one byte), so a caller
// may copy zero bytes from it without touching a null pointer.
#pragma once

#include <cstddef>

#include "host/XOP.h"

namespace xophost::detail {

struct HandleBlock {
  char* data;  // first: the Handle is &data
  size_t size;
  size_t capacity;
};

inline HandleBlock* block_of(Handle handle) { return reinterpret_cast<HandleBlock*>(handle); }

// Uncounted and never faulted: what the host itself needs (argument Handles,
// the text-data Handle it gives out). Null when memory runs out.
Handle allocate_handle(size_t size) noexcept;
void release_handle(Handle handle) noexcept;
// Grows or shrinks to `size` bytes, keeping the bytes that stay. Growth
// doubles the capacity so a run of small growths stays linear. On failure the
// Handle is unchanged and the result is false.
bool resize_handle(Handle handle, size_t size) noexcept;

}  // namespace xophost::detail
