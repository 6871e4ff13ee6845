#include "listing/listing_tables.h"

#include <algorithm>

namespace vardex_test {

std::optional<Table> table_of(const std::string& name) {
  const xophost::Wave* wave = xophost::find_wave(name);
  if (wave == nullptr) return std::nullopt;
  Table result{wave->dimensions(), {}};
  const CountInt columns = std::max<CountInt>(result.dimensions[1], 1);
  for (CountInt row = 0; row < result.dimensions[0]; ++row) {
    Row cells;
    for (CountInt column = 0; column < columns; ++column) cells.push_back(wave->cell(row, column));
    result.rows.push_back(cells);
  }
  return result;
}

Table table(CountInt columns, std::vector<Row> rows) {
  return Table{{static_cast<CountInt>(rows.size()), columns, 0, 0}, std::move(rows)};
}

void PrintTo(const Table& table, std::ostream* out) {
  *out << table.dimensions[0] << "x" << table.dimensions[1] << "x" << table.dimensions[2] << "x"
       << table.dimensions[3] << " {";
  for (const Row& row : table.rows) {
    *out << "\n  [";
    for (const std::string& cell : row) *out << " \"" << cell << "\"";
    *out << " ]";
  }
  *out << " }";
}

}  // namespace vardex_test
