// Call counting and fault injection for the host operations. Every host
// operation reports its call here first; the answer is the code of a fault
// armed for exactly this call, or 0.
#pragma once

namespace xophost::detail {

// Counts one call of `operation` and returns the injected code, or 0.
int count_call(const char* operation) noexcept;

void reset_faults_and_counts();

}  // namespace xophost::detail
