// The reason a file could not be opened or read, told after the function's
// own line and kept for XMLlastErrors: the path as the system took it (with
// the folder a relative one was taken from) and what the system said.
#pragma once

#include <string>

#include "platform/files.h"

namespace vardex {

// Prints "PATH: WHY" as one reason of the call.
void report_file_reason(const std::string& path, const std::string& why);

// Opens `path` for reading; where it cannot be opened, prints the function's
// `line` and then the path's reason.
platform::File open_or_report(const std::string& path, const char* line);

}  // namespace vardex
