#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>

#include "terminal.h"

namespace xophost::cli {
namespace {

std::atomic<bool> interrupted{false};

BOOL WINAPI note_interrupt(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  interrupted = true;
  return TRUE;
}

}  // namespace

LineEditor::LineEditor() = default;
LineEditor::~LineEditor() = default;

std::optional<std::string> LineEditor::read(const char* prompt) {
  std::cout << prompt << std::flush;
  std::string line;
  if (!std::getline(std::cin, line)) {
    // Ctrl-C ends the console's read before Windows calls the handler, on a
    // thread of its own: a moment's wait tells it from the end of input.
    for (int wait = 0; wait < 20 && !interrupted; ++wait) Sleep(10);
    if (interrupted) std::cin.clear();
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Plain line reading keeps no history to recall.
void LineEditor::remember(const std::string&) {}

InterruptWatch::InterruptWatch() { SetConsoleCtrlHandler(note_interrupt, TRUE); }
InterruptWatch::~InterruptWatch() { SetConsoleCtrlHandler(note_interrupt, FALSE); }

bool take_interrupt() { return interrupted.exchange(false); }

bool standard_input_is_terminal() { return _isatty(_fileno(stdin)) != 0; }

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<wchar_t*, decltype(&LocalFree)> wide(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.get()[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.get()[i], -1, argument.data(), size, nullptr, nullptr);
    argument.pop_back();  // the terminator
    arguments.push_back(argument);
  }
  return arguments;
}

}  // namespace xophost::cli
