// Path forms as Igor converts them: for macOS (colon_path_from_windows,
// posix_from_colon_path) and for Windows (windows_path_from_colon). Each
// returns 0 or a host code.
#pragma once

#include <functional>
#include <string>

#include "host/XOP.h"

namespace xophost::detail {

// Windows-style paths (a drive letter, or backslashes in a path that does not
// begin with "/") in colon form; every other path unchanged.
int colon_path_from_windows(const std::string& path, std::string* out);
// A colon path in POSIX form. The first element of a full path is a volume:
// the boot volume maps to "/", any other to "/Volumes/NAME". A path beginning
// with a colon is relative; each further leading colon, an empty element
// inside or "..", goes up one folder, and "." stays. A "/" inside an element
// is a ":" in POSIX. The empty path, and a full path that climbs above its
// volume (or names "." or ".." as its volume), give FILE_OPEN_ERROR.
int posix_from_colon_path(const std::string& path, bool isDirectory, std::string* out);
// A colon path in Windows form, as Igor for Windows gives it: the volume
// keeps its name and is followed by ":\" ("C:a:b" is "C:\a\b"; a UNC volume
// "\\server\share" by "\"), a leading colon is ".\" and each further one
// "..\", an empty element inside goes up ("..") and every other colon is a
// backslash. A path that is Windows-style already (no colon, a drive
// followed by "\" or "/", or a "\\?\" or "\\.\" prefix) is left as it is.
int windows_path_from_colon(const std::string& path, std::string* out);

// Copies `text` with its NUL into a path buffer, or gives PATH_TOO_LONG when it does not fit.
int copy_path(const std::string& text, char out[MAX_PATH_LEN + 1]);

// What every host path operation does around its conversion: answers a fault
// injected into `operation`, refuses null arguments and an `in` of
// MAX_PATH_LEN + 1 bytes or more, and copies the converted path into `out`,
// which is emptied on failure. Nothing but a code leaves it.
int convert_path(const char* operation, const char* in, char out[MAX_PATH_LEN + 1],
                 const std::function<int(const std::string&, std::string*)>& convert);

}  // namespace xophost::detail
