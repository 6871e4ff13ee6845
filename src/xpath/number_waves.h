// The numeric waves of the selected nodes' tokens, W_xmlnumbers and
// W_xmlnumbernodes, however the nodes were selected (in a tree or in a
// stream).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/numeric_wave.h"
#include "xpath/number_token.h"

namespace vardex {

// The tokens that are no numbers, counted as they are met; the first is
// quoted in the reason, so as much of it as that needs is kept.
struct NotNumbers {
  size_t count = 0;
  size_t firstPoint = 0;
  std::string first;

  void add(std::string_view token, size_t point);
  // One line in the history, beginning with `function`, and one reason for
  // XMLlastErrors, however many; `total` is the count of all tokens.
  void report(const char* function, size_t total) const;
};

// Two passes over the nodes: the first counts each node's tokens into
// W_xmlnumbernodes (each node's first point, then the count of all), which
// sizes W_xmlnumbers once, and the second reads every token straight into
// it. `for_tokens(j, visit)` calls visit(token) with each token of node j, in
// order, the same in both passes. Tokens that are no numbers are reported
// for `function`. Sets *total to the count of all tokens.
template <typename ForTokens>
int write_number_waves(const char* function, size_t count, const ForTokens& for_tokens,
                       size_t* total) {
  waveHndl nodesWave = nullptr;
  double* firstPoints = nullptr;
  if (const int code = make_number_wave(&nodesWave, "W_xmlnumbernodes", count + 1, &firstPoints))
    return code;
  size_t tokens = 0;
  for (size_t j = 0; j < count; ++j) {
    firstPoints[j] = static_cast<double>(tokens);
    for_tokens(j, [&tokens](std::string_view) { ++tokens; });
  }
  firstPoints[count] = static_cast<double>(tokens);
  WaveHandleModified(nodesWave);

  waveHndl numbersWave = nullptr;
  double* numbers = nullptr;
  if (const int code = make_number_wave(&numbersWave, "W_xmlnumbers", tokens, &numbers))
    return code;
  NotNumbers notNumbers;
  size_t point = 0;
  for (size_t j = 0; j < count; ++j) {
    for_tokens(j, [&](std::string_view token) {
      if (!read_number(token, &numbers[point])) notNumbers.add(token, point);
      ++point;
    });
  }
  WaveHandleModified(numbersWave);
  if (notNumbers.count != 0) notNumbers.report(function, tokens);
  *total = tokens;
  return 0;
}

}  // namespace vardex
