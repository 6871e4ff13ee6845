// The string result of a query, made before the document is looked at.
#pragma once

#include "host/XOP.h"

namespace vardex {

// Makes `result` a new empty Handle and returns 0, or NOMEM when the host
// made none (`result` then stays null). From then on the host owns it: every
// outcome of the call hands it back, empty unless the function fills it.
int new_string_result(Handle& result);

}  // namespace vardex
