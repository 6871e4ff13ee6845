#include <editline/readline.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <memory>

#include "terminal.h"

namespace xophost::cli {

LineEditor::LineEditor() {
  std::setlocale(LC_CTYPE, "");  // so that the line editor moves over UTF-8 characters whole
  ::using_history();
}

LineEditor::~LineEditor() { ::clear_history(); }  // libedit's, not the host's history area

std::optional<std::string> LineEditor::read(const char* prompt) {
  const std::unique_ptr<char, decltype(&std::free)> input(::readline(prompt), &std::free);
  if (!input) return std::nullopt;
  return std::string(input.get());
}

void LineEditor::remember(const std::string& line) { ::add_history(line.c_str()); }

bool standard_input_is_terminal() { return isatty(STDIN_FILENO); }

// Linux and macOS pass the arguments as the bytes they were given.
std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace xophost::cli
