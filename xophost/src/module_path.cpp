/*
 * Gives the path of vardex.xop in the running program's own folder, found through /proc/self/exe,
 * so the working directory plays no part.
 */
#include <limits.h>
#include <unistd.h>

#include <stdexcept>

#include "xophost/host.h"

namespace xophost {

std::string default_module_path() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) throw std::runtime_error("cannot find the running program");
  std::string directory(self, static_cast<size_t>(length));
  directory.erase(directory.find_last_of('/'));
  return directory + "/vardex.xop";
}

}  // namespace xophost
