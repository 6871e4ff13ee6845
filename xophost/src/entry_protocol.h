// The record through which the host and a loaded module talk. XOPInit
// remembers the module's record; the loader makes a module's record current
// again before each message, so several loaded modules each see their own.
#pragma once

#include "host/XOP.h"

namespace xophost::detail {

void use_record(IORecHandle record) noexcept;

}  // namespace xophost::detail
