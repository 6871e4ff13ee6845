// GetNativePath and HFSToPosixPath.
#include "c_boundary.h"
#include "faults.h"
#include "path_conversion.h"
#include "system.h"
#include "xophost/host.h"

#include <cstring>

using namespace xophost::detail;

namespace {

// The bytes of a path argument, or false when it reaches MAX_PATH_LEN + 1.
bool bounded(const char* path, std::string* text) {
  const void* end = std::memchr(path, '\0', MAX_PATH_LEN + 1);
  if (end == nullptr) return false;
  text->assign(path, static_cast<const char*>(end));
  return true;
}

int failed(char out[MAX_PATH_LEN + 1], int code) {
  if (out != nullptr) out[0] = '\0';
  return code;
}

}  // namespace

extern "C" {

int GetNativePath(const char* pathIn, char pathOut[MAX_PATH_LEN + 1]) {
  return guarded([&]() -> int {
    if (const int injected = count_call("GetNativePath")) return failed(pathOut, injected);
    if (pathIn == nullptr || pathOut == nullptr) return failed(pathOut, xophost::BAD_HOST_ARGUMENT);
    std::string path, native;
    if (!bounded(pathIn, &path)) return failed(pathOut, PATH_TOO_LONG);
    if (const int code = native_path(path, &native)) return failed(pathOut, code);
    return copy_path(native, pathOut);
  });
}

int HFSToPosixPath(const char* hfsPath, char posixPath[MAX_PATH_LEN + 1], int isDirectory) {
  return guarded([&]() -> int {
    if (const int injected = count_call("HFSToPosixPath")) return failed(posixPath, injected);
    if (hfsPath == nullptr || posixPath == nullptr) return failed(posixPath, xophost::BAD_HOST_ARGUMENT);
    std::string path, posix;
    if (!bounded(hfsPath, &path)) return failed(posixPath, PATH_TOO_LONG);
    if (const int code = posix_from_colon_path(path, isDirectory != 0, &posix))
      return failed(posixPath, code);
    return copy_path(posix, posixPath);
  });
}

}  // extern "C"
