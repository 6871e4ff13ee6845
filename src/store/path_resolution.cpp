#include "store/path_resolution.h"

#include <cstring>

namespace vardex {

int resolve_path(Handle fileName, char fullPath[MAX_PATH_LEN + 1]) {
  char text[MAX_PATH_LEN + 1];
  if (const int code = GetCStringFromHandle(fileName, text, MAX_PATH_LEN)) return code;
  char native[MAX_PATH_LEN + 1];
  if (const int code = GetNativePath(text, native)) return code;
  if (std::strchr(native, ':') == nullptr) {
    std::memcpy(fullPath, native, std::strlen(native) + 1);
    return 0;
  }
  return HFSToPosixPath(native, fullPath, 0);
}

}  // namespace vardex
