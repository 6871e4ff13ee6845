/*
 * Builds the whole text in one string: a title from the dimensions in use, then a layer_table for
 * each layer of each chunk. layer_table gets its cells through a callback, so text and numeric
 * waves share one layout. It escapes and measures every cell of a layer before it writes the
 * header, because the column widths depend on them all.
 */
#include "wave_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "number_format.h"

namespace xophost::cli {
namespace {

// The backslash itself is doubled so that a cell holding a backslash and an n differs from one
// holding a line break. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
std::string visible(const std::string& cell) {
  std::string out;
  for (const char ch : cell) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02x", c);
          out += escape;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// Characters on screen, counting a UTF-8 sequence as one.
size_t width(const std::string& text) {
  // Continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once; a double-width
  // character counts as one too.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void pad(std::string& out, const std::string& text, size_t columnWidth) {
  out += text;
  out.append(columnWidth - std::min(columnWidth, width(text)), ' ');
}

// One table of `rows` x `columns` cells, the text of (row, column) given by `cell`.
template <typename Cell>
void layer_table(std::string& out, CountInt rows, CountInt columns, Cell cell) {
  std::vector<std::vector<std::string>> text(static_cast<size_t>(columns));
  std::vector<size_t> widths(static_cast<size_t>(columns));
  for (CountInt c = 0; c < columns; ++c) {
    widths[c] = std::to_string(c).size();
    text[c].reserve(static_cast<size_t>(rows));
    for (CountInt r = 0; r < rows; ++r) {
      text[c].push_back(visible(cell(r, c)));
      widths[c] = std::max(widths[c], width(text[c].back()));
    }
  }
  // Three is the width of the heading "row"; beyond that the last index decides: 1000 rows end at
  // 999 and keep 3, 1001 rows need 4.
  const size_t rowWidth =
      std::max<size_t>(3, std::to_string(std::max<CountInt>(rows - 1, 0)).size());
  auto line = [&](const std::string& head, auto column_text) {
    std::string row;
    row.append(rowWidth - std::min(rowWidth, head.size()), ' ');
    row += head;
    for (CountInt c = 0; c < columns; ++c) {
      row += " | ";
      if (c + 1 < columns)
        pad(row, column_text(c), widths[c]);
      else
        row += column_text(c);
    }
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  };
  line("row", [](CountInt c) { return std::to_string(c); });
  std::string rule(rowWidth, '-');
  for (CountInt c = 0; c < columns; ++c) rule += "-+-" + std::string(widths[c], '-');
  out += rule + "\n";
  for (CountInt r = 0; r < rows; ++r)
    line(std::to_string(r), [&](CountInt c) { return text[c][r]; });
}

}  // namespace

std::string wave_table(const Wave& wave) {
  const auto dims = wave.dimensions();
  // The last nonzero size sets the count, so sizes 3, 0, 2 give three dimensions and a title with
  // 0 columns, and no table follows.
  int used = 1;
  for (int d = 0; d < MAX_DIMENSIONS; ++d)
    if (dims[d] != 0) used = d + 1;
  const CountInt rows = dims[0];
  const CountInt columns = used >= 2 ? dims[1] : 1;
  const CountInt layers = used >= 3 ? dims[2] : 1;
  const CountInt chunks = used >= 4 ? dims[3] : 1;

  const bool numeric = wave.type() != TEXT_WAVE_TYPE;
  std::string out =
      wave.name() + (numeric ? ": numeric wave, " : ": text wave, ") + count_of(rows, "row");
  if (used >= 2) out += " x " + count_of(columns, "column");
  if (used >= 3) out += " x " + count_of(layers, "layer");
  if (used >= 4) out += " x " + count_of(chunks, "chunk");
  out += "\n";
  if (rows == 0 || columns == 0 || layers == 0 || chunks == 0) return out;
  for (CountInt chunk = 0; chunk < chunks; ++chunk) {
    for (CountInt layer = 0; layer < layers; ++layer) {
      if (used >= 4)
        out += "layer " + std::to_string(layer) + ", chunk " + std::to_string(chunk) + ":\n";
      else if (used == 3)
        out += "layer " + std::to_string(layer) + ":\n";
      layer_table(out, rows, columns, [&](CountInt r, CountInt c) -> std::string {
        if (!numeric) return wave.cell(r, c, layer, chunk);
        // Rows run fastest: with 3 rows and 2 columns, row 1, column 1, layer 1 of chunk 0 is
        // point 1 + 3 * (1 + 2 * 1) = 10.
        return igor_number(wave.numbers()[static_cast<size_t>(
            r + rows * (c + columns * (layer + layers * chunk)))]);
      });
    }
  }
  return out;
}

}  // namespace xophost::cli
