// XOPOpenFile and XOPCloseFile.
#include <cstring>
#include <string>

#include "c_boundary.h"
#include "faults.h"
#include "path_conversion.h"
#include "xophost/host.h"

using namespace xophost::detail;

namespace {

enum OpenMode { READ = 0,
                WRITE = 1 };

// A path that does not begin with "/" and holds a colon is a colon path; a
// plain relative path is taken as it is, from the working directory.
int posix_path_for(const std::string& path, std::string* posix) {
  if (path.compare(0, 1, "/") != 0 && path.find(':') != std::string::npos)
    return posix_from_colon_path(path, false, posix);
  *posix = path;
  return 0;
}

}  // namespace

extern "C" {

int XOPOpenFile(const char* fullPath, int readOrWrite, XOP_FILE_REF* fileRef) {
  return guarded([&]() -> int {
    if (fileRef != nullptr) *fileRef = nullptr;
    if (const int injected = count_call("XOPOpenFile")) return injected;
    if (fullPath == nullptr || fileRef == nullptr || (readOrWrite != READ && readOrWrite != WRITE))
      return xophost::BAD_HOST_ARGUMENT;
    const void* end = std::memchr(fullPath, '\0', MAX_PATH_LEN + 1);
    if (end == nullptr) return PATH_TOO_LONG;
    std::string posix;
    if (const int code = posix_path_for(std::string(fullPath, static_cast<const char*>(end)), &posix))
      return code;
    FILE* stream = std::fopen(posix.c_str(), readOrWrite == READ ? "rb" : "wb");
    if (stream == nullptr) return FILE_OPEN_ERROR;
    *fileRef = stream;
    return 0;
  });
}

int XOPCloseFile(XOP_FILE_REF fileRef) {
  return guarded([&]() -> int {
    const int injected = count_call("XOPCloseFile");
    if (fileRef == nullptr) return injected ? injected : FILE_CLOSE_ERROR;
    // A failed fclose still releases the stream, so an injected failure does too.
    const bool closed = std::fclose(fileRef) == 0;
    if (injected) return injected;
    return closed ? 0 : FILE_CLOSE_ERROR;
  });
}

}  // extern "C"
