// The built xophost program at a terminal, as a person at a keyboard uses it:
// line editing, recall of earlier lines, and errors the session survives.
// The Windows host reads plain lines at its prompt (terminal_session_windows_test.cpp).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "support/temporary_folder.h"

namespace vardex_test {
namespace {

const std::string kProgram = VARDEX_XOPHOST_PATH;

// Drives the program through a pseudo-terminal as a person at a keyboard would.
class Terminal {
 public:
  explicit Terminal(const std::filesystem::path& dir) {
    pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (pid_ == 0) {
      setenv("TERM", "xterm", 1);
      setenv("LC_ALL", "C.UTF-8", 1);  // a terminal that shows UTF-8, as most do
      // Descriptors of the test runner stay with the runner, or it would wait
      // for this child to end before reporting.
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      if (chdir(dir.c_str()) == 0) execl(kProgram.c_str(), kProgram.c_str(), nullptr);
      _exit(127);
    }
  }
  ~Terminal() {
    if (master_ >= 0) close(master_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

  void type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Reads until `text` has appeared `times` times in all output so far.
  bool wait_for(const std::string& text, int times = 1) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (count(text) < times) {
      if (std::chrono::steady_clock::now() > deadline || !read_some()) return false;
    }
    return true;
  }
  // Waits until the line editor has the terminal in its own mode. A key typed
  // before that meets the terminal's line discipline instead: Ctrl-D there is
  // an end of file the editor never sees.
  bool wait_for_line_editor() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    termios mode{};
    while (tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Reads to the end of the output and returns the exit status; a program
  // still running after ten seconds is killed (status -1).
  int exit_status() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) ended = !read_some();
    if (!ended) kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return output_; }

  // Types at the next `prompt` (each prompt counted apart), as a person does,
  // once the line editor reads the keys.
  void at_prompt(const std::string& keys, const std::string& prompt = "xophost> ") {
    ASSERT_TRUE(wait_for(prompt, ++prompts_[prompt])) << output_;
    ASSERT_TRUE(wait_for_line_editor()) << output_;
    type(keys);
  }

 private:
  int count(const std::string& text) const {
    int n = 0;
    for (size_t at = output_.find(text); at != std::string::npos; at = output_.find(text, at + 1))
      ++n;
    return n;
  }
  bool read_some() {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 1000) < 0) return false;
    if (!(p.revents & (POLLIN | POLLHUP))) return true;  // nothing yet: the caller's clock decides
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool waited_ = false;
  std::string output_;
  std::map<std::string, int> prompts_;  // how many of each prompt were typed at
};

TEST(TerminalSessionTest, EditsRecallsAndSurvivesErrors) {
  const std::filesystem::path dir = make_temporary_folder("vardex-terminal");
  std::ofstream(dir / "doc.xml", std::ios::binary) << "<a/>";
  Terminal terminal(dir);
  ASSERT_TRUE(terminal.started());
  terminal.at_prompt("Variable id = XMLopenFile(\"doc.xml\")\r");
  terminal.at_prompt("Print \"closed:\", XMLcloseFile(id, 0)\r");
  ASSERT_TRUE(terminal.wait_for("closed: 0")) << terminal.output();
  terminal.at_prompt("Print (\r");  // an error: shown, and the session goes on
  ASSERT_TRUE(terminal.wait_for("error: expected a value, found the end of the line"))
      << terminal.output();
  terminal.at_prompt("XMLopenFile(\"gone.xml\")\r");
  ASSERT_TRUE(terminal.wait_for("XMLopenfile: File(path) to open doesn't exist"))
      << terminal.output();
  // Line editing: type, go left and fix the line; then recall an earlier line.
  terminal.at_prompt("Print 1\x1b[D2\r");
  ASSERT_TRUE(terminal.wait_for("\n21")) << terminal.output();
  terminal.at_prompt("\x1b[A\x1b[A\x1b[A\x1b[A\r");
  ASSERT_TRUE(terminal.wait_for("closed: 0", 2)) << terminal.output();
  // Nesting too deep is an error like any other; the marker stands under the
  // column however many bytes the characters before it take.
  terminal.at_prompt("Print " + std::string(300, '(') + "1\r");
  ASSERT_TRUE(terminal.wait_for(":263: error: expression nested more than 256 levels deep"))
      << terminal.output();
  terminal.at_prompt("Print \"\xC3\xA9\" @ 1\r");
  ASSERT_TRUE(terminal.wait_for("  Print \"\xC3\xA9\" @ 1\r\n" + std::string(2 + 10, ' ') + "^"))
      << terminal.output();
  terminal.at_prompt("\x04");
  EXPECT_EQ(terminal.exit_status(), 0) << terminal.output();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// What a new user meets: the banner, help, a mistake and what was meant, a
// block typed line by line, Ctrl-C that abandons a line or stops a loop and
// keeps the session with its open document, recall, and exit.
TEST(TerminalSessionTest, GreetsHelpsSuggestsAndKeepsTheSessionThroughCtrlC) {
  const std::filesystem::path dir = make_temporary_folder("vardex-terminal");
  std::ofstream(dir / "doc.xml", std::ios::binary) << "<a><b>kept</b></a>";
  Terminal terminal(dir);
  ASSERT_TRUE(terminal.started());
  ASSERT_TRUE(terminal.wait_for("Vardex " VARDEX_VERSION " with libxml2 " VARDEX_LIBXML2_RELEASE
                                ": help lists the functions, Ctrl-D ends\r\n"))
      << terminal.output();
  terminal.at_prompt("help\r");
  ASSERT_TRUE(terminal.wait_for("  Variable XMLopenFile(String fileName)\r\n      opens"))
      << terminal.output();
  ASSERT_TRUE(terminal.wait_for("ListFiles(String folder, String extension)")) << terminal.output();
  terminal.at_prompt("Variable id = XMLopenFile(\"doc.xml\")\r");
  terminal.at_prompt("Print XMLstrFromXPath(id, \"/a/b\", \"\", \"\")\r");
  ASSERT_TRUE(terminal.wait_for("unknown function 'XMLstrFromXPath': did you mean XMLstrFmXPath?"))
      << terminal.output();
  // A block waits for its end line at a prompt of its own.
  terminal.at_prompt("Variable i\r");
  terminal.at_prompt("for (i = 0; i < 3; i += 1)\r");
  terminal.at_prompt("Print \"round\", i\r", "   ...> ");
  terminal.at_prompt("endfor\r", "   ...> ");
  ASSERT_TRUE(terminal.wait_for("round 2")) << terminal.output();
  // Ctrl-C abandons the line being typed: nothing of it runs.
  terminal.at_prompt("Print \"abandoned\"\x03");
  // ... and stops a loop that would never end, between its rounds.
  terminal.at_prompt("do\r");
  terminal.at_prompt("while (1)\r", "   ...> ");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  terminal.type("\x03");
  ASSERT_TRUE(terminal.wait_for("error: interrupted (Ctrl-C)")) << terminal.output();
  // The session and its document are still there.
  terminal.at_prompt("Print XMLstrFmXPath(id, \"/a/b\", \"\", \"\")\r");
  ASSERT_TRUE(terminal.wait_for("\nkept")) << terminal.output();
  // Recall reaches back past the interrupted lines.
  terminal.at_prompt("\x1b[A\r");
  ASSERT_TRUE(terminal.wait_for("\nkept", 2)) << terminal.output();
  terminal.at_prompt("exit\r");
  EXPECT_EQ(terminal.exit_status(), 0) << terminal.output();
  EXPECT_EQ(terminal.output().find("abandoned\r\n"), std::string::npos) << terminal.output();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace vardex_test
