#include <cstring>

#include "store/system_path.h"

namespace vardex {

// A native path holding a colon is a colon path, even when only its file
// name holds one: POSIX paths reach the host as colon paths with "/" in them.
int system_path(const char* nativePath, char systemPath[MAX_PATH_LEN + 1]) {
  if (std::strchr(nativePath, ':') != nullptr) return HFSToPosixPath(nativePath, systemPath, 0);
  std::memcpy(systemPath, nativePath, std::strlen(nativePath) + 1);
  return 0;
}

}  // namespace vardex
