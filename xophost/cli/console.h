// Standard output as the history area: history entries and Print output,
// with Igor's "\r" line ends turned into the terminal's.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace xophost::cli {

class Console {
 public:
  explicit Console(std::ostream& out) : out_(out) {}

  // An XOPNotice entry, unchanged but for line ends: "\r", "\r\n" and "\n" each
  // end a line. An entry need not end its line (a long text may come in
  // pieces); the next one continues it.
  void history_entry(std::string_view text);
  // A line of the host's own (Print), begun on a fresh line.
  void line(const std::string& text);
  // Whatever is on the current line is ended, so that other output (an error
  // on standard error, a prompt) starts on a line of its own.
  void end_line();

 private:
  void put(std::string_view text);

  std::ostream& out_;
  bool midLine_ = false;
  bool afterReturn_ = false;  // the last byte written was a "\r" turned into a line end
};

}  // namespace xophost::cli
