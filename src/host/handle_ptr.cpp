#include "host/handle_ptr.h"

namespace vardex {

int new_scratch_handle(HandlePtr& scratch, NoScratchHandle report) {
  scratch.reset(NewHandle(0));
  if (report == NoScratchHandle::memory_error) {
    if (const int code = MemError()) return code;
  }
  return scratch ? 0 : NOMEM;
}

}  // namespace vardex
