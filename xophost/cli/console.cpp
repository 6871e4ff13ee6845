#include "console.h"

namespace xophost::cli {

void Console::put(const std::string& text) {
  std::string converted;
  converted.reserve(text.size());
  for (const char c : text) {
    if (c == '\n' && afterReturn_) {
      afterReturn_ = false;
      continue;
    }
    afterReturn_ = c == '\r';
    converted += c == '\r' ? '\n' : c;
    midLine_ = converted.back() != '\n';
  }
  out_ << converted;
}

void Console::history_entry(const std::string& text) {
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
