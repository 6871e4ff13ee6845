/*
 * Formats collected reports as single lines and prints those that explain a failure to the host's
 * history; the line end is added only at printing.
 */
#include "xml/error_lines.h"

#include <algorithm>

#include "host/XOP.h"

namespace vardex {

namespace {

constexpr size_t kLinesShown = 10;

bool is_warning(const ReportedError& error) { return error.level == XML_ERR_WARNING; }

void print_line(std::string text) {
  text += '\r';
  XOPNotice(text.c_str());
}

}  // namespace

std::string error_line(const ReportedError& error) {
  std::string place = error.file;
  if (error.line > 0) {
    if (!place.empty()) place += ':';
    place += std::to_string(error.line);
    if (error.column > 0) place += ':' + std::to_string(error.column);
  }
  std::string line = place.empty() ? error.message : place + ": " + error.message;
  // A few messages run over two lines ("Input is not proper UTF-8, ...\nBytes:
  // ..."); in the history each is one.
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line;
}

void print_reasons(const std::vector<ReportedError>& errors) {
  const size_t warnings =
      static_cast<size_t>(std::count_if(errors.begin(), errors.end(), is_warning));
  // Also true for an empty list: both counts are 0, so nothing is printed.
  const bool warningsAreTheReasons = warnings == errors.size();
  const size_t reasons = warningsAreTheReasons ? warnings : errors.size() - warnings;
  size_t shown = 0;
  for (const ReportedError& error : errors) {
    if (shown == kLinesShown) break;
    if (is_warning(error) != warningsAreTheReasons) continue;
    print_line(error_line(error));
    ++shown;
  }
  // With 12 errors and 3 warnings, ten errors are shown and this says 2 more; the warnings passed
  // over are not counted.
  if (reasons > shown) print_line("... and " + std::to_string(reasons - shown) + " more");
}

}  // namespace vardex
