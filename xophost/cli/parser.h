// Turns command lines into statements. Several statements may share a line,
// separated by ';'.
#pragma once

#include <string>
#include <vector>

#include "syntax.h"

namespace xophost::cli {

// How many parentheses, signs and calls one expression may hold inside one
// another. Deeper nesting is a syntax error at the token that opens the level
// beyond, so that evaluating a parsed statement never recurses deeper than
// this; chains of operators such as 1+1+...+1 are flat and have no limit.
constexpr int kDeepestNesting = 256;

// The words that begin a statement of their own, which no variable may take.
const std::vector<std::string>& command_words();

// Throws ScriptError with the line and column of the first syntax error. The
// words that open, divide and close blocks come as statements of their own,
// for a BlockBuilder.
std::vector<Statement> parse_line(const std::string& line, int lineNumber);

// Every line of a script (lines end with "\n", "\r\n" or "\r"), numbered from 1,
// with its blocks built (blocks.h).
std::vector<Statement> parse_script(const std::string& text);

}  // namespace xophost::cli
