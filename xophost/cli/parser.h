// Turns command lines into statements. Several statements may share a line,
// separated by ';'.
#pragma once

#include <string>
#include <vector>

#include "syntax.h"

namespace xophost::cli {

// Throws ScriptError with the line and column of the first syntax error.
std::vector<Statement> parse_line(const std::string& line, int lineNumber);

// Every line of a script (lines end with "\n", "\r\n" or "\r"), numbered from 1.
std::vector<Statement> parse_script(const std::string& text);

// Case-insensitive comparison, as Igor compares names.
bool same_name(const std::string& a, const std::string& b);

}  // namespace xophost::cli
