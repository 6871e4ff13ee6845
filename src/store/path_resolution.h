// Turns a file-name argument into the path the module opens: the text of the
// Handle, in the host's native form, then in the system's own form (a colon
// path made a POSIX one where the host is Igor for macOS or behaves as it).
#pragma once

#include <string>

#include "host/XOP.h"

namespace vardex {

// The module's own limit on a path, in bytes without the terminator, whatever
// the host's MAX_PATH_LEN: the file-name texts it takes and the paths it
// resolves them to.
constexpr int kLongestPath = 511;

// Returns 0, or the host's code: USING_NULL_STRVAR for a null Handle,
// STR_TOO_LONG for a text over kLongestPath bytes, PATH_TOO_LONG for a
// resolved path over kLongestPath bytes, or the host's code (PATH_TOO_LONG,
// NOMEM, FILE_OPEN_ERROR) when it cannot convert it.
int resolve_path(Handle fileName, char fullPath[kLongestPath + 1]);

// The same for a path given as text, which STR_TOO_LONG refuses over
// kLongestPath bytes.
int resolve_path_text(const std::string& text, char fullPath[kLongestPath + 1]);

}  // namespace vardex
