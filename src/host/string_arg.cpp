/*
 * Views a Handle's bytes by its size, since no NUL need end them.
 */
#include "host/string_arg.h"

namespace vardex {

std::string StringArg::text() const {
  const std::string_view all = bytes();
  // Without a NUL, find() gives npos and substr() keeps everything.
  return std::string(all.substr(0, all.find('\0')));
}

std::string_view StringArg::bytes() const {
  if (handle_ == nullptr) return {};
  const BCInt size = WMGetHandleSize(handle_);
  return size > 0 ? std::string_view(*handle_, static_cast<size_t>(size)) : std::string_view();
}

}  // namespace vardex
