/*
 * Streams a file's nodes to a callback, after an optional scan that estimates its elements, and
 * sorts the possible endings. A nonzero code comes only from resolving the path or from the
 * callback. A file that cannot be opened, read or parsed gives 0 after its messages, so a caller
 * tells that from success by *whole alone.
 */
#include "store/streamed_read.h"

#include <string>

#include "platform/files.h"
#include "store/element_estimate.h"
#include "store/path_resolution.h"
#include "xml/error_collector.h"
#include "xml/error_lines.h"
#include "xml/file_reason.h"
#include "xml/parse_document.h"

namespace vardex {

int read_streamed(Handle fileName, const char* function,
                  const std::function<int(xmlTextReader*)>& visit, bool* whole,
                  const std::function<void(size_t elements)>& expect) {
  *whole = false;
  char path[kLongestPath + 1];
  if (const int code = resolve_path(fileName, path)) return code;

  const std::string cannotBeOpened =
      std::string(function) + ": File(path) to open doesn't exist, or file can't be opened\r";
  platform::File file = open_or_report(path, cannotBeOpened.c_str());
  if (!file.is_open()) return 0;

  ErrorCollector reasons(path);
  ReadRefusal refusal;
  // Shared by the scan and the read, so both failures print the same lines and leave *whole false.
  const auto refused = [&] {
    XOPNotice(cannotBeOpened.c_str());
    report_read_refusal(reasons, path, refusal);
    return 0;
  };
  // Only a regular file is scanned: a device or pipe can be read once. A scan
  // that cannot read the file is told as the read itself would tell it.
  if (expect) {
    // When the facts cannot be had, the scan is skipped and `expect` is never called, but the read
    // still goes ahead.
    if (const auto facts = platform::facts_of(path); facts && facts->regular) {
      size_t elements = 0;
      if (!estimate_elements(file, &elements)) {
        // Taken before refused() prints, since later calls may change the system's message.
        refusal = platform::failure_text();
        return refused();
      }
      expect(elements);
    }
  }
  int code = 0;
  switch (stream_file(file, path, refusal, visit, &code)) {
    case StreamEnd::read: *whole = true; return 0;
    case StreamEnd::stopped: return code;
    case StreamEnd::refused: return refused();
    case StreamEnd::not_parseable: break;
  }
  XOPNotice((std::string(function) + ": XML file was not parseable\r").c_str());
  print_reasons(reasons.errors());
  return 0;
}

}  // namespace vardex
