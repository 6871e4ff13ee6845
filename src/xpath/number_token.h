// Reads one token of node content as a number, for W_xmlnumbers.
#pragma once

#include <string_view>

namespace vardex {

// The token's number when it is one in xs:double's lexical form, after the
// whitespace around it (space, tab, CR, LF) is dropped as xs:double drops it:
// an optional sign, digits with an optional fraction or a fraction alone
// (1, -2.5, 1., .5), an optional exponent (6.02e23, 1E-7), or one of INF,
// +INF, -INF and NaN, spelled so. The value is the nearest double (halfway
// cases to even), the same in every locale; beyond the largest double it is
// an infinity of the token's sign, below the smallest denormal a zero of it,
// and denormals are kept. Returns false, with *value NaN, for any other token.
//
// Reads the token in place: nothing is copied or allocated.
bool read_number(std::string_view token, double* value);

}  // namespace vardex
