// HFSToPosixPath: Igor for macOS's own routine, which the host on Linux and
// macOS offers as it follows that Igor. Igor for Windows has none.
#include "path_conversion.h"
#include "xophost/host.h"

extern "C" int HFSToPosixPath(const char* hfsPath, char posixPath[MAX_PATH_LEN + 1],
                              int isDirectory) {
  return xophost::detail::convert_path(
      "HFSToPosixPath", hfsPath, posixPath, [&](const std::string& path, std::string* posix) {
        return xophost::detail::posix_from_colon_path(path, isDirectory != 0, posix);
      });
}
