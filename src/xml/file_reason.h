// The reason a file could not be opened or read, told after the function's
// own line and kept for XMLlastErrors: the path as the system took it (with
// the folder a relative one was taken from) and what the system said.
#pragma once

#include <string>

namespace vardex {

// Prints "PATH: WHY" as one reason of the call.
void report_file_reason(const std::string& path, const std::string& why);

}  // namespace vardex
