// Reads a fuzz input as a stream of decisions: small numbers, choices from a
// list and byte strings. Once the input is used up every read gives zero or
// empty, so any input, however short, describes a complete run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return at_ >= size_; }
  size_t remaining() const { return empty() ? 0 : size_ - at_; }

  uint8_t byte() { return empty() ? 0 : data_[at_++]; }
  // A number in [0, bound).
  size_t below(size_t bound) { return bound == 0 ? 0 : byte() % bound; }
  bool flag() { return byte() & 1; }

  template <typename T>
  const T& pick(const std::vector<T>& choices) {
    return choices[below(choices.size())];
  }

  // Up to `most` bytes: a length byte, then that many bytes of the input.
  std::string bytes(size_t most) {
    size_t length = below(most + 1);
    if (length > remaining()) length = remaining();
    std::string text(reinterpret_cast<const char*>(data_ + at_), length);
    at_ += length;
    return text;
  }

  std::string rest() {
    std::string text(reinterpret_cast<const char*>(data_ + at_), remaining());
    at_ = size_;
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A broken property: says what and stops the run, so that libFuzzer keeps the
// input as a crash and the corpus replay fails.
[[noreturn]] inline void broken(const std::string& what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
  std::abort();
}

inline void require(bool holds, const char* what) {
  if (!holds) broken(what);
}

}  // namespace fuzz
