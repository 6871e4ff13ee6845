// Path forms as Igor for macOS sees them. Both return 0 or a host code and
// never write more than MAX_PATH_LEN + 1 bytes (with the NUL) into `out`.
#pragma once

#include <string>

#include "host/XOP.h"

namespace xophost::detail {

// Windows-style paths (a drive letter, or backslashes in a path that does not
// begin with "/") in colon form; every other path unchanged.
int native_path(const std::string& path, std::string* out);
// A colon path in POSIX form. The first element of a full path is a volume:
// the boot volume maps to "/", any other to "/Volumes/NAME". A path beginning
// with a colon is relative; each further leading colon, an empty element
// inside or "..", goes up one folder, and "." stays. A "/" inside an element
// is a ":" in POSIX. The empty path, and a full path that climbs above its
// volume (or names "." or ".." as its volume), give FILE_OPEN_ERROR.
int posix_from_colon_path(const std::string& path, bool isDirectory, std::string* out);

// Copies `text` with its NUL into a path buffer, or gives PATH_TOO_LONG when it does not fit.
int copy_path(const std::string& text, char out[MAX_PATH_LEN + 1]);

}  // namespace xophost::detail
