// Number arguments that stand for integers (file IDs, node kinds) are made whole
// the way the host's single-precision conversion does it: to float, rounded
// half away from zero, then to an integer. NaN and values out of the integer's
// range give the smallest integer of that width.
#pragma once

#include <cstdint>

namespace vardex {

int64_t whole_number_64(double value);
int32_t whole_number_32(double value);

// The registry key named by a fileID argument.
inline int64_t file_key(double fileID) { return whole_number_64(fileID); }

}  // namespace vardex
