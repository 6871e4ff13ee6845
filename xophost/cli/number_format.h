// Numbers as Igor's Print shows them, and as JSON writes them exactly.
#pragma once

#include <string>

namespace xophost::cli {

// Six significant digits in the shorter of fixed and exponent form, as Igor's
// Print does: 1, 0.5, -1, 1e+07, 0.333333, NaN, inf, -inf.
std::string igor_number(double value);

// The shortest decimal text that reads back as the same double. Not for NaN
// or the infinities, which JSON cannot hold as numbers.
std::string exact_number(double value);

}  // namespace xophost::cli
