/*
 * Allocates a zero-byte Handle for a query's text, turning failure into NOMEM.
 */
#include "xpath/string_result.h"

namespace vardex {

int new_string_result(Handle& result) {
  result = WMNewHandle(0);
  return result == nullptr ? static_cast<int>(NOMEM) : 0;
}

}  // namespace vardex
