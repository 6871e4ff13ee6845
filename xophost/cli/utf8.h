// UTF-8 as the command-line host reads it in scripts and strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xophost::cli {

// Length of the valid UTF-8 sequence that starts at `i`, or 0 when the byte
// there does not start one (overlong forms, surrogates and code points beyond
// U+10FFFF are not valid).
size_t utf8_sequence_length(const std::string& s, size_t i);

// The UTF-8 byte-order mark, which many editors put at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace xophost::cli
