#include "store/save_target.h"

#include <utility>

#include "platform/files.h"

namespace vardex {

namespace {

// As many links as Linux follows in one path (macOS follows 32).
constexpr int kLinksFollowed = 40;

}  // namespace

std::optional<std::string> save_target(const std::string& path) {
  std::string at = path;
  for (int link = 0; link <= kLinksFollowed; ++link) {
    if (std::optional<std::string> real = platform::real_path(at)) return real;
    std::optional<std::string> target = platform::link_target(at);
    if (!target) return at;
    at = std::move(*target);
  }
  return std::nullopt;
}

}  // namespace vardex
