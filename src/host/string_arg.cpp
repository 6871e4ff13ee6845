#include "host/string_arg.h"

#include <cstring>

namespace vardex {

std::string StringArg::text() const {
  if (handle_ == nullptr) return {};
  const BCInt size = WMGetHandleSize(handle_);
  const char* bytes = *handle_;
  const void* nul = size > 0 ? std::memchr(bytes, '\0', static_cast<size_t>(size)) : nullptr;
  const size_t length =
      nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : static_cast<size_t>(size);
  return std::string(bytes, length);
}

}  // namespace vardex
