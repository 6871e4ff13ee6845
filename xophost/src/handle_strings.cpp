// Handles as strings: the C-string operations the module uses and the host's
// own conversions for the loader and the tests.
#include <cstring>
#include <new>

#include "c_boundary.h"
#include "faults.h"
#include "handles.h"
#include "xophost/host.h"

namespace xophost {

// Null when the allocation fails. The block's size carries the length, so no terminator is added
// and zero bytes within `bytes` are kept.
Handle new_handle_with(const std::string& bytes) {
  Handle handle = detail::allocate_handle(bytes.size());
  if (handle != nullptr && !bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
  return handle;
}

std::string handle_bytes(Handle handle) {
  if (handle == nullptr) return {};
  return std::string(*handle, detail::block_of(handle)->size);
}

}  // namespace xophost

using namespace xophost::detail;

extern "C" {

// `maxChars` leaves out the terminator, so the buffer needs maxChars + 1 bytes. With maxChars 3, a
// Handle holding "hello" gives "hel" plus the terminator and STR_TOO_LONG, while one holding "abc"
// fits and gives 0.
int GetCStringFromHandle(Handle handle, char* buffer, int maxChars) {
  return guarded([&]() -> int {
    const int injected = count_call("GetCStringFromHandle");
    if (injected != 0) {
      // Even a failed call leaves an empty string in a usable buffer, so a caller that ignores the
      // code does not read old text.
      if (buffer != nullptr && maxChars >= 0) buffer[0] = '\0';
      return injected;
    }
    if (handle == nullptr) {
      if (buffer != nullptr && maxChars >= 0) buffer[0] = '\0';
      return USING_NULL_STRVAR;
    }
    if (buffer == nullptr || maxChars < 0) return NOMEM;
    const size_t size = block_of(handle)->size;
    const size_t limit = static_cast<size_t>(maxChars);
    const size_t copied = size > limit ? limit : size;
    std::memcpy(buffer, *handle, copied);
    buffer[copied] = '\0';
    return size > limit ? STR_TOO_LONG : 0;
  });
}

int PutCStringInHandle(const char* text, Handle handle) {
  return guarded([&]() -> int {
    const int injected = count_call("PutCStringInHandle");
    if (injected != 0) return injected;
    if (handle == nullptr) return USING_NULL_STRVAR;
    // A null text counts as an empty string and shrinks the Handle to size 0. The terminator is
    // not stored.
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    if (!resize_handle(handle, length)) return NOMEM;
    if (length > 0) std::memmove(*handle, text, length);
    return 0;
  });
}

}  // extern "C"
