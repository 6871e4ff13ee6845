/*
 * Checks how waves are made, resized, written, read and killed, calling the Igor-style operations
 * on one side and inspecting the outcome through xophost on the other. The fixture's helpers turn
 * short lists into the zero-ended arrays those operations take. A wave is reached by the handle
 * MDMakeWave gives and by its name through find_wave, so a test can write by handle and confirm by
 * name that the host holds the same cells.
 */
#include <array>
#include <string>
#include <vector>

#include "host_fixture.h"

namespace host_test {
namespace {

using Sizes = std::array<CountInt, MAX_DIMENSIONS>;

class WavesTest : public HostTest {
 protected:
  // Makes a text wave; `sizes` as MDMakeWave takes them, ended by 0.
  waveHndl make(const char* name, std::vector<CountInt> sizes, int overwrite = 1) {
    // Zero-filled, so a list that leaves out its final 0 is still ended. The copy below checks no
    // length: a list may hold at most MAX_DIMENSIONS + 1 entries.
    CountInt given[MAX_DIMENSIONS + 1] = {};
    std::copy(sizes.begin(), sizes.end(), given);
    waveHndl wave = nullptr;
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(MDMakeWave(&wave, name, nullptr, given, TEXT_WAVE_TYPE, overwrite), 0) << name;
    return wave;
  }

  int change(waveHndl wave, std::vector<CountInt> sizes) {
    CountInt given[MAX_DIMENSIONS + 1] = {};
    std::copy(sizes.begin(), sizes.end(), given);
    // Passing -1 as the type keeps the one the wave has, so this helper resizes text and numeric
    // waves alike.
    return MDChangeWave(wave, -1, given);
  }

  int set(waveHndl wave, std::array<IndexInt, MAX_DIMENSIONS> indices, const std::string& text) {
    OwnedHandle handle(text);
    return MDSetTextWavePointValue(wave, indices.data(), handle.get());
  }

  std::string get(waveHndl wave, std::array<IndexInt, MAX_DIMENSIONS> indices,
                  int* code = nullptr) {
    // Preloaded so that the result tells two cases apart: an empty cell gives "", while a refused
    // read that leaves the handle alone gives "stale".
    OwnedHandle handle(std::string("stale"));
    const int result = MDGetTextWavePointValue(wave, indices.data(), handle.get());
    if (code) *code = result;
    return handle.bytes();
  }

  static std::string label(IndexInt row, IndexInt column) {
    return std::to_string(row) + "," + std::to_string(column);
  }
};

// A zero in the first slot doesn't end the list, but a later one does: {0, 3, 0} has two
// dimensions and no points, while {2, 0, 4, 0} stops after the rows and drops the 4. The count is
// 1 even when every size is 0.
TEST_F(WavesTest, DimensionsCountUpToTheLastNonZeroSize) {
  struct Case {
    std::vector<CountInt> given;
    int count;
    Sizes sizes;
    CountInt points;
  };
  const Case cases[] = {
      {{5, 0}, 1, {5, 0, 0, 0}, 5},       {{0, 0}, 1, {0, 0, 0, 0}, 0},
      {{0, 3, 0}, 2, {0, 3, 0, 0}, 0},  // no rows, three columns
      {{2, 3, 0}, 2, {2, 3, 0, 0}, 6},    {{2, 3, 4, 5}, 4, {2, 3, 4, 5}, 120},
      {{2, 0, 4, 0}, 1, {2, 0, 0, 0}, 2},  // a zero ends the list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    waveHndl wave = make("w", c.given);
    int count = -1;
    CountInt sizes[MAX_DIMENSIONS + 1];
    // No size is ever -7, so a slot the call skips shows up, including the extra one at the end,
    // which must come back as the closing 0.
    std::fill(std::begin(sizes), std::end(sizes), -7);
    ASSERT_EQ(MDGetWaveDimensions(wave, &count, sizes), 0);
    EXPECT_EQ(count, c.count);
    Sizes written{};
    std::copy(sizes, sizes + MAX_DIMENSIONS, written.begin());
    EXPECT_EQ(written, c.sizes) << "every slot is written";
    EXPECT_EQ(sizes[MAX_DIMENSIONS], 0);
    EXPECT_EQ(xophost::find_wave("w")->points(), c.points);
    EXPECT_EQ(xophost::find_wave("w")->dimensions(), c.sizes);
  }
}

TEST_F(WavesTest, OverwriteReplacesAndOtherwiseTheNameIsTaken) {
  waveHndl first = make("M_list", {2, 0});
  ASSERT_EQ(set(first, {1, 0, 0, 0}, "old"), 0);
  waveHndl other = nullptr;
  CountInt sizes[MAX_DIMENSIONS + 1] = {1, 0};
  // The name differs from the existing one only in case, so it counts as taken. With overwrite 0
  // the refused call must leave both the output handle and the old wave's cells as they were.
  EXPECT_EQ(MDMakeWave(&other, "m_LIST", nullptr, sizes, TEXT_WAVE_TYPE, 0),
            xophost::WAVE_NAME_IN_USE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(xophost::find_wave("M_list")->cell(1), "old");

  waveHndl replaced = make("M_list", {3, 0});
  EXPECT_EQ(xophost::find_wave("M_list")->points(), 3);
  // Row 1 held "old" before; replacing a wave starts it with empty cells, unlike a resize, which
  // keeps them.
  EXPECT_EQ(xophost::find_wave("M_list")->cell(1), "");
  EXPECT_EQ(xophost::wave_names(), std::vector<std::string>{"M_list"});
  // The replaced wave is gone (the new one is made before the old one goes, so
  // the two never share an address): using it is an error, not a crash.
  EXPECT_EQ(set(first, {0, 0, 0, 0}, "x"), xophost::NO_SUCH_WAVE);
  // So is a killed one, just after a point of it was written.
  ASSERT_EQ(set(replaced, {0, 0, 0, 0}, "y"), 0);
  ASSERT_TRUE(xophost::kill_wave("M_list"));
  EXPECT_EQ(set(replaced, {0, 0, 0, 0}, "y"), xophost::NO_SUCH_WAVE);
}

// One rule for every name the host matches (waves here, and variables,
// functions and volumes elsewhere): ASCII letters in any case, other bytes as
// they are, whatever the C library's locale.
TEST_F(WavesTest, NamesMatchWithoutRegardToTheCaseOfAsciiLetters) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"M_list", "m_LIST", true},
      {"W_1", "w_1", true},
      {"caf\xc3\xa9", "CAF\xc3\xa9", true},
      {"caf\xc3\xa9", "caf\xc3\x89", false},  // é and É: not ASCII, not folded
      {"a", "ab", false},
      {"[", "{", false},  // 0x5b and 0x7b are 32 apart but not letters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    // same_name and name_key must agree: two names match exactly when their keys are equal.
    EXPECT_EQ(xophost::same_name(c.a, c.b), c.same);
    EXPECT_EQ(xophost::name_key(c.a) == xophost::name_key(c.b), c.same);
    // Leaves the wave made next as the only candidate, so a hit or a miss comes from this pair
    // alone.
    xophost::clear_data_folder();
    make(c.a, {1, 0});
    EXPECT_EQ(xophost::find_wave(c.b) != nullptr, c.same);
  }
}

// A double-precision wave is made zeroed at its size; its points are written
// in place through WaveData, in Igor's order, and only there: the text
// operations refuse it, and a text wave has no such points.
TEST_F(WavesTest, NumericWavesAreWrittenInPlace) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {2, 3, 0};
  waveHndl numeric = nullptr;
  ASSERT_EQ(MDMakeWave(&numeric, "n", nullptr, sizes, NT_FP64, 1), 0);
  double* points = static_cast<double*>(WaveData(numeric));
  ASSERT_NE(points, nullptr);
  // This reference is used across both resizes below, so it relies on MDChangeWave resizing the
  // Wave object in place rather than putting another in its stead.
  const xophost::Wave& held = *xophost::find_wave("n");
  EXPECT_EQ(held.type(), NT_FP64);
  EXPECT_EQ(held.points(), 6);
  EXPECT_EQ(held.numbers(), std::vector<double>(6, 0.0));
  // The values run from 0.5 to 5.5, none of them 0, so kept points can't be mistaken for the zeros
  // a resize adds.
  for (int point = 0; point < 6; ++point) points[point] = point + 0.5;
  // Storing through the pointer involves no host call, so this call is what tells the host that
  // the wave changed.
  WaveHandleModified(numeric);
  EXPECT_EQ(held.numbers(), (std::vector<double>{0.5, 1.5, 2.5, 3.5, 4.5, 5.5}));
  EXPECT_TRUE(held.cells_column_major().empty());

  int code = 0;
  get(numeric, {0, 0}, &code);
  EXPECT_EQ(code, xophost::TEXT_ACCESS_ON_NUMERIC_WAVE);
  EXPECT_EQ(set(numeric, {0, 0}, "x"), xophost::TEXT_ACCESS_ON_NUMERIC_WAVE);
  Handle block = nullptr;
  EXPECT_EQ(GetTextWaveData(numeric, 2, &block), xophost::TEXT_ACCESS_ON_NUMERIC_WAVE);
  // Resized as a text wave is: each point that stays keeps its indices, new
  // ones are 0; the type cannot change.
  EXPECT_EQ(change(numeric, {2, 2, 0}), 0);
  // Going from 2x3 to 2x2 drops the last column, which in column-major order is the last two
  // points.
  EXPECT_EQ(held.numbers(), (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
  EXPECT_EQ(change(numeric, {3, 2, 0}), 0);
  // Going to 3x2 puts a new row at the end of each column, so the zeros land at points 2 and 5 and
  // 2.5 moves from point 2 to point 3. Merely lengthening the block would give the wrong order.
  EXPECT_EQ(held.numbers(), (std::vector<double>{0.5, 1.5, 0, 2.5, 3.5, 0}));
  CountInt one[MAX_DIMENSIONS + 1] = {1, 0};
  EXPECT_EQ(MDChangeWave(numeric, TEXT_WAVE_TYPE, one), xophost::UNSUPPORTED_WAVE_TYPE);
  EXPECT_EQ(WaveData(make("t", {2, 0})), nullptr);
}

TEST_F(WavesTest, MakingRefusesWhatTheHostDoesNotKeep) {
  waveHndl wave = nullptr;
  CountInt sizes[MAX_DIMENSIONS + 1] = {1, 0};
  CountInt negative[MAX_DIMENSIONS + 1] = {-1, 0};
  // The product is 2 to the power 80, whose low 64 bits are all 0: multiplied without an overflow
  // check, it could pass for a wave with no points.
  CountInt huge[MAX_DIMENSIONS + 1] = {CountInt{1} << 40, CountInt{1} << 40, 0};
  // Five sizes are one more than the 2x3x4x5 wave that is accepted above.
  CountInt fiveDimensions[MAX_DIMENSIONS + 1] = {1, 1, 1, 1, 1, 0};
  const int singlePrecision = 2;  // NT_FP32
  EXPECT_EQ(MDMakeWave(&wave, "w", nullptr, sizes, singlePrecision, 1),
            xophost::UNSUPPORTED_WAVE_TYPE);
  EXPECT_EQ(MDMakeWave(&wave, "", nullptr, sizes, TEXT_WAVE_TYPE, 1), xophost::BAD_WAVE_NAME);
  EXPECT_EQ(MDMakeWave(&wave, "w", nullptr, negative, TEXT_WAVE_TYPE, 1),
            xophost::BAD_DIMENSION_SIZES);
  EXPECT_EQ(MDMakeWave(&wave, "w", nullptr, huge, TEXT_WAVE_TYPE, 1), xophost::BAD_DIMENSION_SIZES);
  EXPECT_EQ(MDMakeWave(&wave, "w", nullptr, fiveDimensions, TEXT_WAVE_TYPE, 1),
            xophost::BAD_DIMENSION_SIZES);
  // Checked once after all the refusals: none of them may leave a wave behind.
  EXPECT_TRUE(xophost::wave_names().empty());
}

TEST_F(WavesTest, ChangingSizesKeepsEveryElementAtItsIndices) {
  waveHndl wave = make("grid", {2, 3, 0});
  for (IndexInt row = 0; row < 2; ++row)
    for (IndexInt column = 0; column < 3; ++column)
      ASSERT_EQ(set(wave, {row, column, 0, 0}, label(row, column)), 0);

  // More rows and fewer columns, then more columns, then a layer.
  for (const std::vector<CountInt>& sizes :
       {std::vector<CountInt>{4, 2, 0}, {4, 5, 0}, {4, 5, 2, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(sizes));
    ASSERT_EQ(change(wave, sizes), 0);
    const xophost::Wave& grid = *xophost::find_wave("grid");
    for (IndexInt row = 0; row < sizes[0]; ++row)
      for (IndexInt column = 0; column < sizes[1]; ++column) {
        // Column 2 is lost in the first step, to 4x2, and must come back empty when the second
        // step widens the wave to five columns. Only the cells that were inside every size so far
        // keep their labels.
        const bool kept = row < 2 && column < 2;
        EXPECT_EQ(grid.cell(row, column), kept ? label(row, column) : "") << label(row, column);
      }
  }
  ASSERT_EQ(change(wave, {1, 1, 0}), 0);
  EXPECT_EQ(xophost::find_wave("grid")->cells_column_major(), std::vector<std::string>{"0,0"});
}

TEST_F(WavesTest, RowsAppendedOneAtATimeKeepThePreviousRows) {
  waveHndl wave = make("M_listXPath", {0, 3, 0});
  const IndexInt rows = 2000;
  for (IndexInt row = 0; row < rows; ++row) {
    // Every added row shifts the later columns in column-major storage, so row 0 has to survive
    // 1999 further resizes after it is written.
    ASSERT_EQ(change(wave, {row + 1, 3, 0}), 0);
    for (IndexInt column = 0; column < 3; ++column)
      ASSERT_EQ(set(wave, {row, column, 0, 0}, label(row, column)), 0);
  }
  const xophost::Wave& listing = *xophost::find_wave("M_listXPath");
  for (const IndexInt row : {IndexInt{0}, IndexInt{1}, rows / 2, rows - 1})
    for (IndexInt column = 0; column < 3; ++column)
      EXPECT_EQ(listing.cell(row, column), label(row, column));
}

TEST_F(WavesTest, CellsComeOutInIgorsColumnMajorOrder) {
  waveHndl wave = make("m", {2, 2, 2, 0});
  for (IndexInt row = 0; row < 2; ++row)
    for (IndexInt column = 0; column < 2; ++column)
      for (IndexInt layer = 0; layer < 2; ++layer)
        ASSERT_EQ(set(wave, {row, column, layer, 0},
                      std::to_string(row) + std::to_string(column) + std::to_string(layer)),
                  0);
  // Each label spells row, column, layer. The row varies fastest, so a cell's position is row + 2
  // * column + 4 * layer: "110" is at 3 and "001" at 4.
  const std::vector<std::string> expected = {"000", "100", "010", "110",
                                             "001", "101", "011", "111"};
  EXPECT_EQ(xophost::find_wave("m")->cells_column_major(), expected);
}

TEST_F(WavesTest, PointValuesAreExactBytesAndIndicesAreChecked) {
  waveHndl wave = make("w", {2, 3, 0});
  // The length is given because building the string from the literal alone would stop at the zero
  // byte.
  const std::string bytes("a\0b", 3);
  ASSERT_EQ(set(wave, {1, 2, 0, 0}, bytes), 0);
  EXPECT_EQ(get(wave, {1, 2, 0, 0}), bytes);
  EXPECT_EQ(get(wave, {0, 0, 0, 0}), "");

  using Indices = std::array<IndexInt, MAX_DIMENSIONS>;
  // Each index is held to its own dimension: row 2 is refused although, counted as a flat
  // position, 2 would still fall inside the six points. A dimension the wave doesn't use accepts
  // only index 0.
  for (const Indices& outside :
       {Indices{2, 0, 0, 0}, {0, 3, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}) {
    SCOPED_TRACE(::testing::PrintToString(outside));
    EXPECT_EQ(set(wave, outside, "x"), xophost::INDEX_OUT_OF_RANGE);
    int code = 0;
    EXPECT_EQ(get(wave, outside, &code), "stale");
    EXPECT_EQ(code, xophost::INDEX_OUT_OF_RANGE);
  }
  IndexInt first[MAX_DIMENSIONS] = {0, 0, 0, 0};
  // The indices are valid here, so the null handle is the sole cause of the error.
  EXPECT_EQ(MDSetTextWavePointValue(wave, first, nullptr), USING_NULL_STRVAR);
}

TEST_F(WavesTest, TouchedWavesAreReportedOnceInFirstTouchedOrder) {
  waveHndl first = make("first", {1, 0});
  waveHndl second = make("second", {1, 0});
  ASSERT_EQ(set(first, {0, 0, 0, 0}, "x"), 0);
  // Making a wave counts as touching it: "second" is listed though nothing was written to it, and
  // "first" appears once though it was both made and written. Taking the list empties it, so the
  // order below starts afresh.
  EXPECT_EQ(xophost::take_touched_waves(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(xophost::take_touched_waves().empty());

  ASSERT_EQ(change(second, {2, 0}), 0);
  WaveHandleModified(first);
  EXPECT_EQ(xophost::take_touched_waves(), (std::vector<std::string>{"second", "first"}));
  get(second, {0, 0, 0, 0});  // reading changes nothing
  EXPECT_TRUE(xophost::take_touched_waves().empty());

  EXPECT_TRUE(xophost::kill_wave("FIRST"));
  // The kill above already removed the wave, matching its name in another case, so a second one
  // finds nothing and returns false.
  EXPECT_FALSE(xophost::kill_wave("first"));
  EXPECT_EQ(xophost::wave_names(), std::vector<std::string>{"second"});
}

}  // namespace
}  // namespace host_test
