// A session at the Windows host's prompt, which reads plain lines (no line
// editing or recall, unlike libedit's prompt in terminal_session_posix_test.cpp):
// each line runs as it comes (a block once its end line has come), an error
// is shown with a marker under its column and the session goes on, and quit
// ends it.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "cli/console.h"
#include "cli/interpreter.h"
#include "cli/session.h"
#include "fake_host.h"

namespace vardex_test {
namespace {

using namespace xophost::cli;

// Standard input and output of the process read and write strings while alive.
class StandardStreams {
 public:
  explicit StandardStreams(const std::string& typed)
      : typed_(typed), in_(std::cin.rdbuf(typed_.rdbuf())), out_(std::cout.rdbuf(shown_.rdbuf())) {}
  ~StandardStreams() {
    std::cin.rdbuf(in_);
    std::cin.clear();
    std::cout.rdbuf(out_);
  }
  std::string shown() const { return shown_.str(); }

 private:
  std::istringstream typed_;
  std::ostringstream shown_;
  std::streambuf* in_;
  std::streambuf* out_;
};

TEST(TerminalSessionTest, ReadsPlainLinesAndSurvivesErrors) {
  FakeHost host;
  host.define("Say", {xophost::Kind::string}, xophost::Kind::number,
              [](FakeHost& h, const std::vector<xophost::Value>& a) {
                h.notice(*std::get<std::optional<std::string>>(a[0]));
                return xophost::CallOutcome{0, 0.0};
              });
  std::ostringstream errors;
  SessionEnd end{-1, -1};
  std::string shown;
  {
    // Lines end as a console gives them, "\r\n", or as a pipe may, "\n".
    const StandardStreams streams(
        "Print 1+1\r\nPrint (\r\nSay(\"said\\r\")\n"
        "Print \"\xC3\xA9\" @ 1\r\n"
        "Variable i\nfor (i = 0; i < 2; i += 1)\r\nPrint i\nendfor\nquit\nPrint 3\n");
    Console console(std::cout);
    Interpreter interpreter(host, console, nullptr);
    end = run_interactive("Vardex, for a test", interpreter, console, errors);
    shown = streams.shown();
  }
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.lastLine, 9);
  // A block is read until its end line, at a prompt of its own.
  EXPECT_EQ(shown,
            "Vardex, for a test\nxophost> 2\nxophost> xophost> said\nxophost> xophost> "
            "xophost>    ...>    ...> 0\n1\nxophost> ");
  EXPECT_EQ(errors.str(),
            "<stdin>:2:8: error: expected a value, found the end of the line\n"
            "  Print (\n"
            "         ^\n"
            "<stdin>:4:12: error: unexpected character '@'\n"
            "  Print \"\xC3\xA9\" @ 1\n"
            "            ^\n");
}

}  // namespace
}  // namespace vardex_test
