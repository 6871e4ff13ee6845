#include "store/path_resolution.h"

#include <cstring>

#include "platform/files.h"

namespace vardex {

int resolve_path(Handle fileName, char fullPath[kLongestPath + 1]) {
  char text[kLongestPath + 1];
  if (const int code = GetCStringFromHandle(fileName, text, kLongestPath)) return code;
  return resolve_path_text(text, fullPath);
}

int resolve_path_text(const std::string& text, char fullPath[kLongestPath + 1]) {
  if (text.size() > static_cast<size_t>(kLongestPath)) return STR_TOO_LONG;
  // The host's routines may write up to MAX_PATH_LEN bytes, and a conversion
  // may lengthen a path.
  char native[MAX_PATH_LEN + 1];
  if (const int code = GetNativePath(text.c_str(), native)) return code;
  char resolved[MAX_PATH_LEN + 1];
  if (const int code = platform::system_path(native, resolved)) return code;
  const size_t length = std::strlen(resolved);
  if (length > static_cast<size_t>(kLongestPath)) return PATH_TOO_LONG;
  std::memcpy(fullPath, resolved, length + 1);
  return 0;
}

}  // namespace vardex
