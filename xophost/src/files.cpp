// XOPOpenFile and XOPCloseFile.
#include <cstring>
#include <string>

#include "c_boundary.h"
#include "faults.h"
#include "system.h"
#include "xophost/host.h"

using namespace xophost::detail;

namespace {

enum OpenMode { READ = 0, WRITE = 1 };

}  // namespace

extern "C" {

int XOPOpenFile(const char* fullPath, int readOrWrite, XOP_FILE_REF* fileRef) {
  return guarded([&]() -> int {
    // Cleared before anything can fail, so the caller finds null after an error and not a leftover
    // value.
    if (fileRef != nullptr) *fileRef = nullptr;
    if (const int injected = count_call("XOPOpenFile")) return injected;
    if (fullPath == nullptr || fileRef == nullptr || (readOrWrite != READ && readOrWrite != WRITE))
      return xophost::BAD_HOST_ARGUMENT;
    // Looks at no more than MAX_PATH_LEN + 1 bytes: a path of exactly MAX_PATH_LEN characters
    // still passes, with its terminator as the last byte looked at.
    const void* end = std::memchr(fullPath, '\0', MAX_PATH_LEN + 1);
    if (end == nullptr) return PATH_TOO_LONG;
    std::string path;
    if (const int code = path_to_open(std::string(fullPath, static_cast<const char*>(end)), &path))
      return code;
    FILE* stream = open_stream(path, readOrWrite == WRITE);
    if (stream == nullptr) return FILE_OPEN_ERROR;
    *fileRef = stream;
    return 0;
  });
}

int XOPCloseFile(XOP_FILE_REF fileRef) {
  return guarded([&]() -> int {
    const int injected = count_call("XOPCloseFile");
    // With no stream to release, an injected code takes precedence over the ordinary error.
    if (fileRef == nullptr) return injected ? injected : FILE_CLOSE_ERROR;
    // A failed fclose still releases the stream, so an injected failure does too.
    const bool closed = std::fclose(fileRef) == 0;
    // Tested only after the fclose above, and reported even when that close succeeded.
    if (injected) return injected;
    return closed ? 0 : FILE_CLOSE_ERROR;
  });
}

}  // extern "C"
