#include <editline/readline.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "terminal.h"

namespace xophost::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;
bool watching = false;
struct sigaction unwatched {};

extern "C" void note_interrupt(int) { interrupted = 1; }

// A system call that Ctrl-C meets is restarted, unless it is the line
// editor's read of a key: that one must end so the line can be abandoned.
void watch(bool restartCalls) {
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = restartCalls ? SA_RESTART : 0;
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

LineEditor::LineEditor() {
  std::setlocale(LC_CTYPE, "");  // so that the line editor moves over UTF-8 characters whole
  ::using_history();
}

LineEditor::~LineEditor() { ::clear_history(); }  // libedit's, not the host's history area

std::optional<std::string> LineEditor::read(const char* prompt) {
  if (watching) watch(false);
  const std::unique_ptr<char, decltype(&std::free)> input(::readline(prompt), &std::free);
  if (watching) watch(true);
  if (!input) return std::nullopt;
  return std::string(input.get());
}

void LineEditor::remember(const std::string& line) { ::add_history(line.c_str()); }

InterruptWatch::InterruptWatch() {
  sigaction(SIGINT, nullptr, &unwatched);
  watching = true;
  watch(true);
}

InterruptWatch::~InterruptWatch() {
  watching = false;
  sigaction(SIGINT, &unwatched, nullptr);
}

bool take_interrupt() {
  const bool was = interrupted != 0;
  interrupted = 0;
  return was;
}

bool standard_input_is_terminal() { return isatty(STDIN_FILENO); }

// Linux and macOS pass the arguments as the bytes they were given.
std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace xophost::cli
