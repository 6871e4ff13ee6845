#include <cstring>

#include "store/system_path.h"

namespace vardex {

// GetNativePath has made any colon path a Windows one; a colon left is a
// drive's (C:\data\x.xml), never an HFS separator.
int system_path(const char* nativePath, char systemPath[MAX_PATH_LEN + 1]) {
  std::memcpy(systemPath, nativePath, std::strlen(nativePath) + 1);
  return 0;
}

}  // namespace vardex
