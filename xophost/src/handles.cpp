/*
 * Implements Handles as malloc'ed blocks and keeps a set of the live ones. allocate_handle enters
 * a block in the set and release_handle takes it out, which lets require_live recognise a stale
 * Handle and gives live_handle_count its answer. The C operations count their call, check their
 * arguments and then work through the same internal routines. A resize may move the data but not
 * the block, so the Handle itself stays valid while a copied data pointer may not.
 */
#include "handles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "c_boundary.h"
#include "faults.h"
#include "xophost/host.h"

namespace xophost {
namespace detail {
namespace {

std::unordered_set<HandleBlock*>& live_blocks() {
  static std::unordered_set<HandleBlock*> blocks;
  return blocks;
}

// A Handle the host does not know is a fault of the caller that would crash
// Igor; the stand-in stops at once with a message instead of corrupting memory.
void require_live(Handle handle, const char* operation) {
  // Only the address is looked up; the block is not read, so the test also works for a Handle
  // already released.
  if (live_blocks().count(block_of(handle)) == 0) {
    std::fprintf(stderr, "xophost: %s given a Handle that is not live (%p)\n", operation,
                 static_cast<void*>(handle));
    std::abort();
  }
}

}  // namespace

Handle allocate_handle(size_t size) noexcept {
  if (size > static_cast<size_t>(std::numeric_limits<BCInt>::max())) return nullptr;
  // malloc(0) may return null, which would look like memory running out.
  const size_t capacity = size == 0 ? 1 : size;
  char* data = static_cast<char*>(std::malloc(capacity));
  if (data == nullptr) return nullptr;
  auto* block = static_cast<HandleBlock*>(std::malloc(sizeof(HandleBlock)));
  if (block == nullptr) {
    std::free(data);
    return nullptr;
  }
  *block = HandleBlock{data, size, capacity};
  try {
    // The set allocates when it grows and may throw; both allocations are then given back, and the
    // caller sees null as for any other shortage.
    live_blocks().insert(block);
  } catch (...) {
    std::free(data);
    std::free(block);
    return nullptr;
  }
  // As the first member, `data` has the same address as its block, which is what block_of relies
  // on.
  return &block->data;
}

void release_handle(Handle handle) noexcept {
  if (handle == nullptr) return;
  require_live(handle, "WMDisposeHandle");
  HandleBlock* block = block_of(handle);
  live_blocks().erase(block);
  std::free(block->data);
  std::free(block);
}

bool resize_handle(Handle handle, size_t size) noexcept {
  HandleBlock* block = block_of(handle);
  // Shrinking keeps the capacity: a Handle cut from 100 bytes to 10 can grow back to 80 by
  // changing `size` alone, without a copy.
  if (size <= block->capacity) {
    block->size = size;
    return true;
  }
  if (size > static_cast<size_t>(std::numeric_limits<BCInt>::max())) return false;
  // Held apart from block->data because a failed realloc leaves the old memory valid and still
  // owned by the block.
  char* data = static_cast<char*>(std::realloc(block->data, size));
  if (data == nullptr) return false;
  block->data = data;
  block->size = size;
  block->capacity = size;
  return true;
}

}  // namespace detail

size_t live_handle_count() { return detail::live_blocks().size(); }

}  // namespace xophost

using namespace xophost::detail;

extern "C" {

Handle WMNewHandle(BCInt size) {
  // A Handle result has no room for a code, so an injected fault of whatever code shows as null.
  if (count_call("WMNewHandle") != 0) return nullptr;
  return size < 0 ? nullptr : allocate_handle(static_cast<size_t>(size));
}

void WMDisposeHandle(Handle handle) {
  count_call("WMDisposeHandle");
  release_handle(handle);
}

BCInt WMGetHandleSize(Handle handle) {
  count_call("WMGetHandleSize");
  return handle == nullptr ? 0 : static_cast<BCInt>(block_of(handle)->size);
}

int WMSetHandleSize(Handle handle, BCInt size) {
  return guarded([&]() -> int {
    const int injected = count_call("WMSetHandleSize");
    if (injected != 0) return injected;
    if (handle == nullptr || size < 0) return NOMEM;
    require_live(handle, "WMSetHandleSize");
    return resize_handle(handle, static_cast<size_t>(size)) ? 0 : NOMEM;
  });
}

int WMPtrAndHand(const void* bytes, Handle handle, BCInt count) {
  return guarded([&]() -> int {
    const int injected = count_call("WMPtrAndHand");
    if (injected != 0) return injected;
    if (handle == nullptr || count < 0 || (bytes == nullptr && count > 0)) return NOMEM;
    require_live(handle, "WMPtrAndHand");
    HandleBlock* block = block_of(handle);
    const size_t before = block->size;
    const size_t length = static_cast<size_t>(count);
    // Subtracting on this side avoids overflow in before + length; `before` never exceeds the
    // BCInt maximum, as the allocation and resize limits see to it.
    if (length > static_cast<size_t>(std::numeric_limits<BCInt>::max()) - before) return NOMEM;
    // The bytes may lie inside the Handle itself, which the resize may move.
    const char* source = static_cast<const char*>(bytes);
    // For a Handle of 10 bytes with `bytes` at its offset 4 and a count of 3, offset 4 is
    // remembered, the source is found again after the resize, and the copy lands at offsets 10 to
    // 12.
    const bool own = length > 0 && source >= block->data && source < block->data + before;
    const size_t ownOffset = own ? static_cast<size_t>(source - block->data) : 0;
    if (!resize_handle(handle, before + length)) return NOMEM;
    if (own) source = block->data + ownOffset;
    if (length > 0) std::memmove(block->data + before, source, length);
    return 0;
  });
}

}  // extern "C"
