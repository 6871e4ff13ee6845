// What the program needs of the terminal and the system it runs on, one file
// per system: terminal_posix.cpp edits lines with libedit, with history
// recall; terminal_windows.cpp reads plain lines, and takes the command line
// from Windows as UTF-16 so that no argument passes through the ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace xophost::cli {

// The lines typed at a prompt.
class LineEditor {
 public:
  LineEditor();
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows `prompt` and reads the next line, without its end; nullopt at the
  // end of input.
  std::optional<std::string> read(const char* prompt);
  // Offers the line for recall.
  void remember(const std::string& line);
};

bool standard_input_is_terminal();

// The program's arguments in UTF-8, the program's name first.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace xophost::cli
