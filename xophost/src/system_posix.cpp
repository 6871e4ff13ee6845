// The host on Linux and macOS, where it follows Igor for macOS: colon paths
// are HFS paths, and Windows-style paths are turned into them.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <stdexcept>

#include "path_conversion.h"
#include "system.h"

namespace xophost::detail {

LoadedLibrary::LoadedLibrary(const std::string& path)
    : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (library_ == nullptr) {
    const char* why = dlerror();
    throw std::runtime_error("cannot load module " + path + ": " + (why ? why : "unknown error"));
  }
}

LoadedLibrary::~LoadedLibrary() { dlclose(library_); }

void* LoadedLibrary::symbol(const char* name) const { return dlsym(library_, name); }

std::string running_program_folder() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) throw std::runtime_error("cannot find the running program");
  std::string path(self, static_cast<size_t>(length));
  return path.erase(path.find_last_of('/'));
}

const char* const kPathSeparators = "/";

FILE* open_stream(const std::string& path, bool forWriting) {
  return std::fopen(path.c_str(), forWriting ? "wb" : "rb");
}

int native_path(const std::string& path, std::string* out) {
  return colon_path_from_windows(path, out);
}

// A path that does not begin with "/" and holds a colon is a colon path; a
// plain relative path is taken as it is, from the working directory.
int path_to_open(const std::string& path, std::string* out) {
  if (path.compare(0, 1, "/") != 0 && path.find(':') != std::string::npos)
    return posix_from_colon_path(path, false, out);
  *out = path;
  return 0;
}

}  // namespace xophost::detail
