// XMLlastErrors: libxml2's reports of the most recent call that ended in
// failure, in W_xmlerrors, one row each: file, line, column, level, message.
#include <string>
#include <string_view>
#include <vector>

#include "entry/call_reports.h"
#include "host/parameter_blocks.h"
#include "host/text_wave.h"

namespace vardex {

namespace {

constexpr const char* kErrorsWave = "W_xmlerrors";
constexpr CountInt kColumns = 5;

const char* level_name(xmlErrorLevel level) {
  switch (level) {
    case XML_ERR_WARNING: return "warning";
    case XML_ERR_FATAL: return "fatal";
    default: return "error";
  }
}

// A place libxml2 does not give (0) is an empty cell.
std::string place_text(int number) { return number > 0 ? std::to_string(number) : std::string(); }

// The five columns, each a column of the wave's text block as M_xmlcontent's
// are, so the whole wave is written with one host call however many rows.
int list_last_errors(const std::vector<ReportedError>& errors) {
  std::vector<std::string> lines, columns;
  lines.reserve(errors.size());
  columns.reserve(errors.size());
  for (const ReportedError& error : errors) {
    lines.push_back(place_text(error.line));
    columns.push_back(place_text(error.column));
  }
  std::vector<std::vector<std::string_view>> cells(kColumns,
                                                   std::vector<std::string_view>(errors.size()));
  for (size_t row = 0; row < errors.size(); ++row) {
    cells[0][row] = errors[row].file;
    cells[1][row] = lines[row];
    cells[2][row] = columns[row];
    cells[3][row] = level_name(errors[row].level);
    cells[4][row] = errors[row].message;
  }
  ContentBlock block;
  for (const std::vector<std::string_view>& column : cells) block.count_column(column);
  TextWave wave;
  if (const int code = wave.make(kErrorsWave, static_cast<CountInt>(errors.size()), kColumns))
    return code;
  if (const int code = wave.open_block(block)) return code;
  for (const std::vector<std::string_view>& column : cells) block.write_column(column);
  return wave.close_block(block);
}

}  // namespace

}  // namespace vardex

using namespace vardex;

extern "C" int XMLlastErrors(XMLlastErrorsStruct* p) {
  const std::vector<ReportedError>& errors = last_errors();
  if (const int code = list_last_errors(errors)) return code;
  p->result = static_cast<double>(errors.size());
  return 0;
}
