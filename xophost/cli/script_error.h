// The one error a script can meet: where it happened and what went wrong.
#pragma once

#include <stdexcept>
#include <string>

#include "syntax.h"

namespace xophost::cli {

class ScriptError : public std::runtime_error {
 public:
  // A column of 0 means the error belongs to the line as a whole.
  ScriptError(Position at, const std::string& message) : std::runtime_error(message), at_(at) {}
  Position at() const { return at_; }

 private:
  Position at_;
};

}  // namespace xophost::cli
