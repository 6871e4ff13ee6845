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
  // end of input, and when Ctrl-C abandons the line (take_interrupt() tells).
  std::optional<std::string> read(const char* prompt);
  // Offers the line for recall.
  void remember(const std::string& line);
};

// While one lives, Ctrl-C ends no program: it is noted for take_interrupt().
// A read or write of a file under way goes on; only the line editor's wait
// for a key is cut short, which abandons the line being typed.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;
};

// Whether Ctrl-C was pressed since the last call.
bool take_interrupt();

bool standard_input_is_terminal();

// The program's arguments in UTF-8, the program's name first.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace xophost::cli
