// The tokens that are no numbers among those a numeric wave reads, counted as
// they are met; the first is quoted in the reason, so as much of it as that
// needs is kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vardex {

struct NotNumbers {
  size_t count = 0;
  size_t firstPoint = 0;
  std::string first;

  void add(std::string_view token, size_t point);
  // One line in the history, beginning with `function`, and one reason for
  // XMLlastErrors, however many; `total` is the count of all tokens.
  void report(const char* function, size_t total) const;
};

}  // namespace vardex
