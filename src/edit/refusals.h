// The history lines of the editing functions' refusals. Each refusal of text
// or of a change the saved file could not carry is also printed, so the user
// learns which rule the call broke; a bad name gives its code alone.
#pragma once

namespace vardex {

// Prints "<function>: <the code's line>\r" when `code` has a line, and
// returns `code`.
int report_refusal(const char* function, int code);

}  // namespace vardex
