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

    // Cut into two runs at every place, each counted and written by a block
    // of its own (the second before the first), the block is the same.
    for (size_t cut = 0; cut <= c.nodes.size(); ++cut) {
      SCOPED_TRACE(testing::Message() << "runs cut before column " << cut);
      ContentBlock runs[2], whole;
      for (size_t j = 0; j < c.nodes.size(); ++j) runs[j < cut ? 0 : 1].count_column(c.nodes[j]);
      for (const ContentBlock& run : runs) whole.add(run);
      ASSERT_EQ(whole.block_size(), all.block_size());
      std::string inRuns(whole.block_size(), '\xff');
      whole.start(inRuns.data());
      const size_t firstRunText = runs[0].text_bytes();
      runs[1].start_run(whole, cut, firstRunText);
      for (size_t j = cut; j < c.nodes.size(); ++j) runs[1].write_column(c.nodes[j]);
      runs[0].start_run(whole, 0, 0);
      for (size_t j = 0; j < cut; ++j) runs[0].write_column(c.nodes[j]);
      whole.end();
      EXPECT_EQ(inRuns, block);
    }
  }
}

}  // namespace
