#include "xml/file_reason.h"

#include "platform/files.h"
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

}  // namespace vardex
