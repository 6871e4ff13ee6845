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
// reallocates to exactly `size` bytes, as a Handle of Igor's holds no spare
// room: a Handle grown in small steps may be copied at every step here as in
// Igor, so such a growth shows its cost. On failure the Handle is unchanged
// and the result is false.
bool resize_handle(Handle handle, size_t size) noexcept;

}  // namespace xophost::detail
