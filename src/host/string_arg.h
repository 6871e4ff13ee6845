// A string argument from a parameter block. The module owns every string Handle
// it receives; the guard disposes of it when the call ends, on every path.
#pragma once

#include <string>
#include <string_view>

#include "host/XOP.h"

namespace vardex {

class StringArg {
 public:
  explicit StringArg(Handle handle) : handle_(handle) {}
  ~StringArg() { WMDisposeHandle(handle_); }
  StringArg(const StringArg&) = delete;
  StringArg& operator=(const StringArg&) = delete;

  bool present() const { return handle_ != nullptr; }
  Handle handle() const { return handle_; }

  // The text as libxml2 is given it: the Handle's bytes, ended at the first
  // NUL byte if one is embedded. Empty for a null Handle.
  std::string text() const;

  // Every byte of the Handle, NUL bytes too, valid while the guard lives and
  // nothing resizes the Handle. Empty for a null Handle.
  std::string_view bytes() const;

 private:
  Handle handle_;
};

}  // namespace vardex
