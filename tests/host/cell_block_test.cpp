// The text block of a wave gathered cell by cell: N+1 offsets, then every
// text, points column by column, whatever parts the rows were gathered in and
// whatever order the runs are written in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/cell_block.h"

using namespace vardex;

namespace {

using Column = std::vector<std::vector<std::string>>;  // its parts, each its cells

std::vector<int64_t> offsets_of(const std::string& block, size_t points) {
  std::vector<int64_t> offsets(points + 1);
  std::memcpy(offsets.data(), block.data(), offsets.size() * sizeof(int64_t));
  return offsets;
}

TEST(CellBlock, BlockLayout) {
  struct Case {
    const char* what;
    std::vector<Column> columns;
    bool backwards;  // runs written last to first
    size_t rows;
    std::vector<int64_t> offsets;  // from the start of the block
    std::string text;
  } cases[] = {
      // 4 points, so the text starts at 5 x 8 = 40.
      {"two columns", {{{"a", "bc"}}, {{"", "d"}}}, false, 2, {40, 41, 43, 43, 44}, "abcd"},
      {"parts joined in row order",
       {{{"a"}, {"bc", "d"}}, {{"e"}, {"", "fg"}}},
       false,
       3,
       {56, 57, 59, 60, 61, 61, 63},
       "abcdefg"},
      {"runs written in any order",
       {{{"a"}, {"bc", "d"}}, {{"e"}, {"", "fg"}}},
       true,
       3,
       {56, 57, 59, 60, 61, 61, 63},
       "abcdefg"},
      {"an empty part", {{{}, {"xy"}}}, true, 1, {16, 18}, "xy"},
      {"no rows", {{{}}, {{}}}, false, 0, {8}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t parts = c.columns[0].size();
    CellBlock cells(c.columns.size(), parts);
    for (size_t column = 0; column < c.columns.size(); ++column)
      for (size_t part = 0; part < parts; ++part)
        for (const std::string& text : c.columns[column][part]) cells.run(column, part).put(text);
    EXPECT_EQ(cells.rows(), c.rows);
    cells.place();
    const size_t points = c.rows * c.columns.size();
    ASSERT_EQ(cells.block_size(), (points + 1) * 8 + c.text.size());
    std::string block(cells.block_size(), '\xff');
    std::vector<std::pair<size_t, size_t>> order;
    for (size_t column = 0; column < c.columns.size(); ++column)
      for (size_t part = 0; part < parts; ++part) order.emplace_back(column, part);
    if (c.backwards) std::reverse(order.begin(), order.end());
    for (const auto& [column, part] : order) {
      cells.write_run(block.data(), column, part);
      EXPECT_EQ(cells.run(column, part).cells(), 0u);  // let go once written
    }
    cells.write_end(block.data());
    EXPECT_EQ(offsets_of(block, points), c.offsets);
    EXPECT_EQ(block.substr((points + 1) * 8), c.text);
  }
}

// A cell composed of pieces is one cell; a null text is an empty one.
TEST(CellBlock, ComposedAndNullCells) {
  CellBlock cells(1);
  CellRun& run = cells.run(0);
  run.append("k");
  run.append(':');
  run.append("v");
  run.end_cell();
  run.put(static_cast<const char*>(nullptr));
  run.put("z");
  cells.place();
  std::string block(cells.block_size(), '\xff');
  cells.write_run(block.data(), 0);
  cells.write_end(block.data());
  EXPECT_EQ(offsets_of(block, 3), (std::vector<int64_t>{32, 35, 35, 36}));
  EXPECT_EQ(block.substr(32), "k:vz");
}

}  // namespace
