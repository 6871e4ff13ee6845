/*
 * Replaces the caller's working Handle, reporting NOMEM when none is made.
 */
#include "host/handle_ptr.h"

namespace vardex {

int new_scratch_handle(HandlePtr& scratch) {
  scratch.reset(WMNewHandle(0));
  return scratch ? 0 : NOMEM;
}

}  // namespace vardex
