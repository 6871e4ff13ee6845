// Scripts too long to write out: a piece of text repeated.
#pragma once

#include <string>

namespace vardex_test {

inline std::string repeated(const std::string& piece, int times) {
  std::string text;
  text.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace vardex_test
