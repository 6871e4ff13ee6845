// Splits one command line into tokens. Comments (`//` outside a string) end
// the line; string literals are decoded with Igor's escapes here.
#pragma once

#include <string>
#include <vector>

#include "syntax.h"

namespace xophost::cli {

struct Token {
  enum class Kind { number, string, name, symbol, end };
  Kind kind;
  Position at;
  std::string
      text;  // name: as written; string: the decoded bytes; symbol: its one or two characters
  double number = 0;  // number
};

// Throws ScriptError at the offending column for a malformed literal or a
// character the language does not use.
std::vector<Token> tokenize_line(const std::string& line, int lineNumber);

}  // namespace xophost::cli
