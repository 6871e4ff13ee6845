#include "xml/file_reason.h"

#include "host/XOP.h"
#include "xml/error_collector.h"
#include "xml/error_lines.h"

namespace vardex {

void report_file_reason(const std::string& path, const std::string& why) {
  ErrorCollector reasons;
  ReportedError reason;
  // As the file, the whole path stands before the message; a file name alone
  // would not tell the user which folder was looked in.
  reason.file = platform::described_path(path);
  reason.message = why;
  reasons.add(std::move(reason));
  print_reasons(reasons.errors());
}

platform::File open_or_report(const std::string& path, const char* line) {
  platform::File file = platform::open_for_reading(path);
  if (!file.is_open()) {
    // Asked before anything else can overwrite the system's last error.
    const std::string why = platform::failure_text();
    XOPNotice(line);
    report_file_reason(path, why);
  }
  return file;
}

}  // namespace vardex
