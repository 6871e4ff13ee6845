// GetNativePath, and the frame every host path operation shares.
#include <cstring>

#include "c_boundary.h"
#include "faults.h"
#include "path_conversion.h"
#include "system.h"
#include "xophost/host.h"

namespace xophost::detail {
namespace {

// A null `out` can arrive here from an injected fault or from the null check, hence the test
// before the write.
int failed(char out[MAX_PATH_LEN + 1], int code) {
  if (out != nullptr) out[0] = '\0';
  return code;
}

}  // namespace

int convert_path(const char* operation, const char* in, char out[MAX_PATH_LEN + 1],
                 const std::function<int(const std::string&, std::string*)>& convert) {
  return guarded([&]() -> int {
    // Asked first, so an injected fault wins over the answer for a null argument.
    if (const int injected = count_call(operation)) return failed(out, injected);
    if (in == nullptr || out == nullptr) return failed(out, xophost::BAD_HOST_ARGUMENT);
    // The NUL counts among the bytes searched: a path of MAX_PATH_LEN characters still passes, and
    // one character more gives PATH_TOO_LONG.
    const void* end = std::memchr(in, '\0', MAX_PATH_LEN + 1);
    if (end == nullptr) return failed(out, PATH_TOO_LONG);
    std::string converted;
    if (const int code = convert(std::string(in, static_cast<const char*>(end)), &converted))
      return failed(out, code);
    return copy_path(converted, out);
  });
}

}  // namespace xophost::detail

extern "C" int GetNativePath(const char* pathIn, char pathOut[MAX_PATH_LEN + 1]) {
  return xophost::detail::convert_path("GetNativePath", pathIn, pathOut,
                                       xophost::detail::native_path);
}
