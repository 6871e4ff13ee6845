// The text block of M_xmlcontent: N+1 offsets, then every token, points taken
// column by column with empty cells where a node has fewer tokens than rows.
#include <gtest/gtest.h>

#include <cstring>

#include "host/content_block.h"

using namespace vardex;

namespace {

using Tokens = std::vector<std::string_view>;

std::vector<int64_t> offsets_of(const std::string& block, size_t points) {
  std::vector<int64_t> offsets(points + 1);
  std::memcpy(offsets.data(), block.data(), offsets.size() * sizeof(int64_t));
  return offsets;
}

TEST(ContentBlock, BlockLayout) {
  struct Case {
    const char* what;
    std::vector<Tokens> nodes;
    size_t rows;
    std::vector<int64_t> offsets;  // from the start of the block
    std::string text;
  } cases[] = {
      // 6 points, so the text starts at 7 x 8 = 56; row 2 of column 1 is empty.
      {"uneven columns", {{"1", "2", "3"}, {"45", "6"}}, 3, {56, 57, 58, 59, 61, 62, 62}, "123456"},
      {"empty first column", {{}, {"ab"}}, 1, {24, 24, 26}, "ab"},
      {"no tokens anywhere", {{}, {}}, 0, {8}, ""},
      {"no nodes", {}, 0, {8}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentBlock all;
    for (const Tokens& node : c.nodes) all.count_column(node);
    EXPECT_EQ(all.rows(), c.rows);
    EXPECT_EQ(all.columns(), c.nodes.size());
    const size_t points = c.rows * c.nodes.size();
    ASSERT_EQ(all.block_size(), (points + 1) * 8 + c.text.size());
    std::string block(all.block_size(), '\xff');
    all.start(block.data());
    for (const Tokens& node : c.nodes) all.write_column(node);
    all.end();
    EXPECT_EQ(offsets_of(block, points), c.offsets);
    EXPECT_EQ(block.substr((points + 1) * 8), c.text);
  }
}

}  // namespace
