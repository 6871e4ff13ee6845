// The host operations are called from C-linkage code: nothing but a code may
// leave them. Memory that runs out inside the host becomes the host's
// out-of-memory code.
#pragma once

#include "host/XOP.h"

namespace xophost::detail {

// Bodies declare their return type (`[&]() -> int { ... }`): the codes they
// return are enumerators of the host's several code enums and plain ints,
// which a lambda's deduced return type would not mix.
template <typename Body>
int guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return NOMEM;
  }
}

}  // namespace xophost::detail
