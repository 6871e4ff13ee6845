// Running a whole script, or a session typed at a terminal, through an
// interpreter, and reporting errors the way the user reads them.
#pragma once

#include <ostream>
#include <string>

#include "console.h"
#include "interpreter.h"
#include "script_error.h"

namespace xophost::cli {

// "SOURCE:LINE:COLUMN: error: MESSAGE", the column left out when the error
// belongs to the whole line.
std::string error_line(const std::string& source, const ScriptError& error);

struct SessionEnd {
  int status;    // 0, or 1 when the script stopped at an error
  int lastLine;  // the line the session ended on
};

// Checks the syntax of the whole script first, so that a script with a syntax
// error runs nothing; then runs it statement by statement and stops at the
// first error, which goes to `errors`. A UTF-8 byte-order mark at the start is
// skipped.
SessionEnd run_script(const std::string& script, const std::string& source,
                      Interpreter& interpreter, Console& console, std::ostream& errors);

// Shows `banner`, then reads lines at a prompt with line editing and history
// recall until the end of input or quit; a block is read until its end line.
// An error is shown with a marker under its column and the session goes on.
// Ctrl-C abandons the line (and the block) being typed, or stops the
// statements running once the call under way has ended; the session, its
// variables and the module's open documents stay.
SessionEnd run_interactive(const std::string& banner, Interpreter& interpreter, Console& console,
                           std::ostream& errors);

}  // namespace xophost::cli
