#include "console.h"

namespace xophost::cli {

// Writes the runs between line ends as they are, so a long entry costs a few
// writes into the stream's buffer, not a byte-by-byte copy.
void Console::put(std::string_view text) {
  size_t start = 0;  // the first byte not yet written
  const auto write_run = [&](size_t end) {
    if (end == start) return;
    out_.write(text.data() + start, static_cast<std::streamsize>(end - start));
    afterReturn_ = false;
    midLine_ = true;
  };
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\r' && c != '\n') continue;
    write_run(at);
    start = at + 1;
    if (c == '\n' && afterReturn_) {
      afterReturn_ = false;  // the "\n" of "\r\n": that line has ended
      continue;
    }
    out_.put('\n');
    afterReturn_ = c == '\r';
    midLine_ = false;
  }
  write_run(text.size());
}

void Console::history_entry(std::string_view text) {
  put(text);
  out_.flush();
}

void Console::line(const std::string& text) {
  end_line();
  put(text);
  put("\n");
  out_.flush();
}

void Console::end_line() {
  if (midLine_) put("\n");
  afterReturn_ = false;
  out_.flush();
}

}  // namespace xophost::cli
