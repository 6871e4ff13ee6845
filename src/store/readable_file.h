// Whether a resolved path names a file the module can read, tested by opening
// it for reading and closing it again at once.
#pragma once

namespace vardex {

// A directory opens for reading on some systems but is no file to parse, so it
// counts as unreadable.
bool can_read_file(const char* path);

}  // namespace vardex
