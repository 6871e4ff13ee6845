/*
 * Text waves are filled and read here through single blocks, in which a table of 64-bit offsets is
 * followed by the texts. block_of builds such a block independently of the host, so what
 * SetTextWaveData accepts and GetTextWaveData returns can be compared with it byte for byte.
 * find_wave gives a second view, of the cells the host holds. The fixture makes a fresh wave of 2
 * rows and 3 columns for each test, and some tests resize it or add another.
 */
#include <cstring>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace host_test {
namespace {

// Copies out the offset table of a wave with this many points. There is one offset more than
// points, and the block must be at least that long, as nothing here checks its size.
std::vector<int64_t> offsets_of(Handle block, size_t points) {
  std::vector<int64_t> offsets(points + 1);
  std::memcpy(offsets.data(), *block, offsets.size() * sizeof(int64_t));
  return offsets;
}

// A mode-2 block: the offsets, then the texts back to back.
std::string block_of(const std::vector<std::string>& texts) {
  // The first offset is the size of the table itself, and each later one is where a text ends. For
  // "a" and "b" the offsets are 24, 25 and 26, followed by "ab", 26 bytes in all.
  std::vector<int64_t> offsets{static_cast<int64_t>((texts.size() + 1) * 8)};
  std::string joined;
  for (const std::string& text : texts) {
    joined += text;
    offsets.push_back(offsets.front() + static_cast<int64_t>(joined.size()));
  }
  return std::string(reinterpret_cast<const char*>(offsets.data()), offsets.size() * 8) + joined;
}

// Overwrites one entry of the table, counted in offsets rather than bytes, to spoil a block that
// is otherwise good.
void put_offset(std::string& block, size_t index, int64_t offset) {
  std::memcpy(&block[index * 8], &offset, 8);
}

class TextWaveDataTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The 0 after the last size ends the list of dimensions.
    CountInt sizes[MAX_DIMENSIONS + 1] = {2, 3, 0};
    ASSERT_EQ(MDMakeWave(&wave_, "M_xmlcontent", nullptr, sizes, TEXT_WAVE_TYPE, 1), 0);
  }
  waveHndl wave_ = nullptr;
};

TEST_F(TextWaveDataTest, AFreshWaveGivesNPlusOneOffsetsStartingAfterThemselves) {
  Handle raw = nullptr;
  ASSERT_EQ(GetTextWaveData(wave_, 2, &raw), 0);
  OwnedHandle block(raw);
  ASSERT_EQ(WMGetHandleSize(block.get()), 7 * 8);
  // Six empty texts take no bytes, so all seven offsets equal the table's size, 56, which is also
  // the size of the block.
  EXPECT_EQ(offsets_of(block.get(), 6), std::vector<int64_t>(7, 7 * 8));
}

TEST_F(TextWaveDataTest, TextsGoInColumnByColumnAndComeBackTheSame) {
  // The list runs down each column first: entry 1 is row 1 of column 0, and entry 2 is row 0 of
  // column 1. The explicit length keeps the zero byte inside "n\0l", which would be lost if a text
  // ended at its first zero.
  const std::vector<std::string> texts = {"r0c0", "r1c0", "", "r1c1", std::string("n\0l", 3),
                                          "last"};
  OwnedHandle given(block_of(texts));
  ASSERT_EQ(SetTextWaveData(wave_, 2, given.get()), 0);
  EXPECT_NE(WMGetHandleSize(given.get()), 0) << "the block stays the caller's, untouched";

  const xophost::Wave& wave = *xophost::find_wave("M_xmlcontent");
  EXPECT_EQ(wave.cell(1, 0), "r1c0");
  EXPECT_EQ(wave.cell(0, 1), "");
  EXPECT_EQ(wave.cell(0, 2), std::string("n\0l", 3));
  EXPECT_EQ(wave.cells_column_major(), texts);

  Handle raw = nullptr;
  ASSERT_EQ(GetTextWaveData(wave_, 2, &raw), 0);
  OwnedHandle back(raw);
  EXPECT_EQ(back.bytes(), given.bytes());
}

// Four dimensions of unequal sizes: point p is row + 2 column + 6 layer +
// 24 chunk, in and out.
TEST_F(TextWaveDataTest, FourDimensionsGoInAndComeOutInPointOrder) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {2, 3, 4, 2, 0};
  waveHndl wave = nullptr;
  ASSERT_EQ(MDMakeWave(&wave, "M_four", nullptr, sizes, TEXT_WAVE_TYPE, 1), 0);
  std::vector<std::string> texts;
  for (int point = 0; point < 48; ++point) texts.push_back(std::to_string(point));
  OwnedHandle given(block_of(texts));
  ASSERT_EQ(SetTextWaveData(wave, 2, given.get()), 0);

  const xophost::Wave& held = *xophost::find_wave("M_four");
  // The last point: 1 + 2*2 + 6*3 + 24*1 = 47. Unequal sizes make most mix-ups of the dimensions
  // land on another number.
  EXPECT_EQ(held.cell(1, 2, 3, 1), "47");
  EXPECT_EQ(held.cell(0, 1, 2, 1), std::to_string(0 + 2 * 1 + 6 * 2 + 24 * 1));
  EXPECT_EQ(held.cells_column_major(), texts);
  Handle raw = nullptr;
  ASSERT_EQ(GetTextWaveData(wave, 2, &raw), 0);
  OwnedHandle back(raw);
  EXPECT_EQ(back.bytes(), given.bytes());
}

TEST_F(TextWaveDataTest, BlocksThatDoNotFitTheWaveAreRefusedAndChangeNothing) {
  const std::string good = block_of({"a", "b", "c", "d", "e", "f"});
  struct Case {
    const char* what;
    std::string block;
  };
  std::vector<Case> cases;
  // Five offsets, 40 bytes, where six points need seven offsets, 56 bytes.
  cases.push_back({"too short for the offsets", good.substr(0, 5 * 8)});
  std::string trailing = good + "x";
  cases.push_back({"bytes after the last offset", trailing});
  std::string first = good;
  put_offset(first, 0, 8);
  cases.push_back({"first offset inside the table", first});
  std::string backwards = good;
  // The good offsets run from 56 to 62, so 56 in entry 3 falls below the 58 before it, which would
  // give a text a negative length.
  put_offset(backwards, 3, 7 * 8);
  cases.push_back({"offsets going back", backwards});
  std::string beyond = good;
  // The block is 62 bytes long and its last offset now says 63.
  put_offset(beyond, 6, static_cast<int64_t>(good.size()) + 1);
  cases.push_back({"last offset past the end", beyond});
  cases.push_back({"a block for another size", block_of({"a", "b"})});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnedHandle block(c.block);
    EXPECT_EQ(SetTextWaveData(wave_, 2, block.get()), xophost::BAD_TEXT_DATA);
    // All six cells must still be empty: the block has to be checked whole before any cell is
    // written.
    EXPECT_EQ(xophost::find_wave("M_xmlcontent")->cells_column_major(),
              std::vector<std::string>(6));
  }
  EXPECT_EQ(SetTextWaveData(wave_, 2, nullptr), USING_NULL_STRVAR);
  OwnedHandle block(good);
  // The block itself is good here, so only the mode can be the reason for the refusal.
  EXPECT_EQ(SetTextWaveData(wave_, 1, block.get()), xophost::BAD_HOST_ARGUMENT);
}

TEST_F(TextWaveDataTest, AWaveWithoutPointsHasOneOffset) {
  // No rows in four columns makes no points, so the block is a single offset of 8 that points just
  // past itself, and it must be accepted back as well.
  CountInt sizes[MAX_DIMENSIONS + 1] = {0, 4, 0};
  ASSERT_EQ(MDChangeWave(wave_, -1, sizes), 0);
  Handle raw = nullptr;
  ASSERT_EQ(GetTextWaveData(wave_, 2, &raw), 0);
  OwnedHandle block(raw);
  EXPECT_EQ(offsets_of(block.get(), 0), std::vector<int64_t>{8});
  EXPECT_EQ(SetTextWaveData(wave_, 2, block.get()), 0);
}

// The wave keeps every cell's text in one block: texts written again, longer
// or shorter, at the block's end or in its middle, resizes that move cells
// and a block handed over whole must leave each cell with its latest text,
// and the block the host gives back must hold exactly those texts. Enough is
// rewritten that the block is rewritten too.
TEST_F(TextWaveDataTest, CellsWrittenAgainKeepTheirLatestTextThroughResizesAndBlocks) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {50, 4, 0};
  ASSERT_EQ(MDChangeWave(wave_, -1, sizes), 0);
  std::vector<std::string> model(200);  // column-major, as the wave
  // Compares the wave with the model twice, by its cells and by the block it gives out. An ASSERT
  // in here leaves only the lambda, so the test goes on after a failure.
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(xophost::find_wave("M_xmlcontent")->cells_column_major(), model);
    Handle raw = nullptr;
    ASSERT_EQ(GetTextWaveData(wave_, 2, &raw), 0);
    OwnedHandle back(raw);
    EXPECT_EQ(back.bytes(), block_of(model));
  };
  unsigned state = 7;
  const auto next = [&state](unsigned below) {
    // The fixed start value gives the same sequence in every run, and unsigned overflow wraps by
    // definition. The low bits of such a generator repeat quickly, so the lowest eight are
    // dropped.
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  };
  for (int write = 0; write < 20000; ++write) {
    const size_t point = next(static_cast<unsigned>(model.size()));
    // The write's number makes every text different, so a stale one cannot pass for the latest; up
    // to 39 letters vary the length.
    const std::string text = std::to_string(write) + std::string(next(40), 'a');
    OwnedHandle handle(text);
    // Turns the point back into row and column: point 130 is row 30 of column 2.
    IndexInt indices[MAX_DIMENSIONS] = {static_cast<IndexInt>(point % 50),
                                        static_cast<IndexInt>(point / 50)};
    ASSERT_EQ(MDSetTextWavePointValue(wave_, indices, handle.get()), 0);
    model[point] = text;
    if (write == 5000) check("rewritten in place, at the end and elsewhere");
  }
  check("after the block was rewritten");

  // Fewer rows and one more column: each kept cell moves to its new point.
  CountInt regrouped[MAX_DIMENSIONS + 1] = {30, 5, 0};
  ASSERT_EQ(MDChangeWave(wave_, -1, regrouped), 0);
  // Row 10 of column 2 moves from point 110 to point 70. Rows 30 to 49 are dropped, and the new
  // fifth column, points 120 to 149, stays empty.
  std::vector<std::string> moved(150);
  for (size_t column = 0; column < 4; ++column)
    for (size_t row = 0; row < 30; ++row) moved[column * 30 + row] = model[column * 50 + row];
  model = moved;
  check("regrouped");

  OwnedHandle given(block_of(std::vector<std::string>(150, "block")));
  ASSERT_EQ(SetTextWaveData(wave_, 2, given.get()), 0);
  model.assign(150, "block");
  OwnedHandle longer(std::string("a longer text than the block's"));
  // Row 29 of column 4 is point 149, the last one, which is why the model changes at its back.
  IndexInt last[MAX_DIMENSIONS] = {29, 4};
  ASSERT_EQ(MDSetTextWavePointValue(wave_, last, longer.get()), 0);
  model.back() = "a longer text than the block's";
  check("a block handed over, then a cell written");
}

}  // namespace
}  // namespace host_test
