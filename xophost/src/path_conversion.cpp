#include "path_conversion.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "xophost/host.h"

namespace xophost::detail {
namespace {

constexpr size_t kLongestPosixPath = MAX_PATH_LEN - 1;  // a byte short of MAX_PATH_LEN, as Igor's
// A colon path that names no place (empty, or climbing above its volume) is
// answered as a path that cannot be opened.
constexpr int kUnresolvablePath = FILE_OPEN_ERROR;

bool starts_with_drive(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

bool is_step(const std::string& element) { return element == "." || element == ".."; }

std::vector<std::string> split_at_colons(const std::string& path) {
  std::vector<std::string> elements(1);
  for (const char c : path) {
    if (c == ':')
      elements.emplace_back();
    else
      elements.back() += c == '/' ? ':' : c;
  }
  return elements;
}

}  // namespace

int copy_path(const std::string& text, char out[MAX_PATH_LEN + 1]) {
  if (text.size() > MAX_PATH_LEN) return PATH_TOO_LONG;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int colon_path_from_windows(const std::string& path, std::string* out) {
  if (path.size() > MAX_PATH_LEN) return PATH_TOO_LONG;
  const bool drive = starts_with_drive(path);
  const bool backslashed = path.find('\\') != std::string::npos && path.compare(0, 1, "/") != 0;
  if (!drive && !backslashed) {
    *out = path;
    return 0;
  }
  std::string colon;
  size_t rest = 0;
  if (drive) {
    colon = path.substr(0, 2);  // "C:": the drive is the volume
    rest = 2;
  } else if (path[0] != '\\') {
    colon = ":";  // relative to the current folder
  }
  while (rest < path.size() && (path[rest] == '\\' || path[rest] == '/')) ++rest;
  for (size_t i = rest; i < path.size(); ++i)
    colon += path[i] == '\\' || path[i] == '/' ? ':' : path[i];
  if (colon.size() > MAX_PATH_LEN) return PATH_TOO_LONG;
  *out = colon;
  return 0;
}

int posix_from_colon_path(const std::string& path, bool isDirectory, std::string* out) {
  if (path.size() > MAX_PATH_LEN) return PATH_TOO_LONG;
  if (path.empty()) return kUnresolvablePath;
  std::vector<std::string> elements = split_at_colons(path);
  const bool relative = path[0] == ':';
  if (relative) elements.erase(elements.begin());
  // A trailing colon names the folder itself; a full path keeps its volume.
  if (elements.size() > (relative ? 0u : 1u) && elements.back().empty()) elements.pop_back();

  std::string posix;
  std::vector<std::string> folders;
  size_t first = 0;
  if (!relative) {
    if (is_step(elements[0])) return kUnresolvablePath;  // no volume is called "." or ".."
    // Volume names match as Igor matches names, without regard to case.
    posix = same_name(elements[0], settings().bootVolume) ? "/" : "/Volumes/" + elements[0] + "/";
    first = 1;
  }
  size_t parentSteps = 0;  // leading steps up in a relative path
  for (size_t i = first; i < elements.size(); ++i) {
    // "." and ".." would step in POSIX after the conversion, so they step here
    // already, where a climb above the volume can still be seen.
    if (elements[i] == ".") continue;
    if (!elements[i].empty() && elements[i] != "..") {
      folders.push_back(elements[i]);
    } else if (!folders.empty()) {
      folders.pop_back();
    } else if (relative) {
      ++parentSteps;
    } else {
      return kUnresolvablePath;  // above the volume
    }
  }
  if (relative && parentSteps == 0 && folders.empty()) posix = ".";
  for (size_t i = 0; i < parentSteps; ++i)
    posix += i + 1 < parentSteps || !folders.empty() ? "../" : "..";
  for (size_t i = 0; i < folders.size(); ++i) posix += (i ? "/" : "") + folders[i];
  if (isDirectory && posix.back() != '/') posix += '/';
  if (posix.size() > kLongestPosixPath) return PATH_TOO_LONG;
  *out = posix;
  return 0;
}

int windows_path_from_colon(const std::string& path, std::string* out) {
  if (path.size() > MAX_PATH_LEN) return PATH_TOO_LONG;
  const bool driveAndSeparator = starts_with_drive(path) && path.size() > 2;
  // "\\?\C:\a" and "\\.\C:" are Windows paths whose colon follows a prefix.
  const bool prefixed = path.compare(0, 4, "\\\\?\\") == 0 || path.compare(0, 4, "\\\\.\\") == 0;
  if (path.find(':') == std::string::npos || driveAndSeparator || prefixed) {
    *out = path;
    return 0;
  }
  std::string windows;
  size_t next = 0;
  if (path[0] == ':') {
    while (next < path.size() && path[next] == ':') ++next;
    windows = next == 1 ? ".\\" : "";
    for (size_t up = 1; up < next; ++up) windows += "..\\";
  } else {
    next = path.find(':');
    windows = path.substr(0, next);
    windows += windows.compare(0, 2, "\\\\") == 0 ? "\\" : ":\\";
    ++next;
  }
  for (; next < path.size(); ++next) {
    if (path[next] != ':') {
      windows += path[next];
      continue;
    }
    if (windows.back() == '\\') windows += "..";  // "::" inside goes up a folder
    windows += '\\';
  }
  if (windows.size() > MAX_PATH_LEN) return PATH_TOO_LONG;
  *out = windows;
  return 0;
}

}  // namespace xophost::detail
