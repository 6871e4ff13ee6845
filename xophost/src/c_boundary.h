// The host operations are called from C-linkage code: nothing but a code may
// leave them. Memory that runs out inside the host becomes the host's
// out-of-memory code.
#pragma once

#include "host/XOP.h"

namespace xophost::detail {

template <typename Body>
int guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return NOMEM;
  }
}

}  // namespace xophost::detail
