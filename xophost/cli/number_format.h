// Numbers as Igor's Print shows them, as JSON writes them exactly, and as
// counts in messages.
#pragma once

#include <string>

namespace xophost::cli {

// Six significant digits in the shorter of fixed and exponent form, as Igor's
// Print does: 1, 0.5, -1, 1e+07, 0.333333, NaN, inf, -inf.
std::string igor_number(double value);

// The shortest decimal text that reads back as the same double. Not for NaN
// or the infinities, which JSON cannot hold as numbers.
std::string exact_number(double value);

// `n` with `word`, plural unless n is 1: "1 parameter", "2 rows", "0 columns".
std::string count_of(long long n, const char* word);

}  // namespace xophost::cli
