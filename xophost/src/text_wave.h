// A wave of up to four dimensions: a text wave or a numeric wave of doubles,
// its cells or points kept as Igor keeps a wave's points: column-major, the
// row the fastest index, then the column, layer and chunk. A storage slot is
// a point number, and a numeric wave's points are what WaveData hands the
// module. So the stand-in charges what Igor charges: a resize that changes
// only the slowest dimension in use adds or drops cells at the end, and one
// that changes the row count of a wave of several columns moves every cell
// after the first column to its new point.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "text_cells.h"
#include "xophost/host.h"

namespace xophost::detail {
// Sizes in every slot the host's interface has; those past the fourth stay 0.
using Sizes = std::array<CountInt, MAX_DIMENSIONS>;
constexpr int kWaveDimensions = 4;

// The positions along `dimension`: an absent dimension stands for one.
inline size_t extent(const Sizes& sizes, int dimension) {
  return dimension == 0 || sizes[dimension] > 0 ? static_cast<size_t>(sizes[dimension]) : 1;
}
}  // namespace xophost::detail

// Declared in host/XOP.h outside any namespace: a waveHndl points at one.
struct HostWave final : xophost::Wave {
  using Sizes = xophost::detail::Sizes;

  // Sizes as normalise_sizes gives them; `type` TEXT_WAVE_TYPE or NT_FP64.
  HostWave(std::string name, const Sizes& sizes, int type = TEXT_WAVE_TYPE);

  const std::string& name() const override { return name_; }
  int type() const override { return type_; }
  Sizes dimensions() const override { return sizes_; }
  CountInt points() const override {
    return static_cast<CountInt>(type_ == TEXT_WAVE_TYPE ? texts_.size() : numbers_.size());
  }
  std::string cell(IndexInt row, IndexInt column, IndexInt layer, IndexInt chunk) const override;
  std::vector<std::string> cells_column_major() const override;
  // A numeric wave's points, in Igor's order; what WaveData gives the module.
  const std::vector<double>& numbers() const override { return numbers_; }
  double* number_data() { return numbers_.data(); }

  // New sizes, every cell that stays inside them kept at its indices, new
  // cells empty.
  void resize(const Sizes& sizes);
  // The storage slot of the cell at `indices`, false when they lie outside.
  bool slot_of(const IndexInt indices[MAX_DIMENSIONS], size_t* slot) const;
  std::string_view text_at(size_t slot) const { return texts_.at(slot); }
  // False when memory ran out; the cell is then unchanged.
  bool set_text(size_t slot, const char* text, size_t size) { return texts_.set(slot, text, size); }
  // The bytes of every cell together.
  size_t text_bytes() const { return texts_.text_bytes(); }
  // Every cell from a mode-2 text block whose offsets fit this wave; false
  // when memory ran out.
  bool take_text_block(const char* block, size_t size) { return texts_.take_block(block, size); }
  // Calls visit(point, text) for every point in Igor's order.
  template <typename Visit>
  void for_each_point(Visit visit) const {
    for (size_t point = 0; point < texts_.size(); ++point) visit(point, texts_.at(point));
  }

 private:
  std::string name_;
  // Set from sizes_ whenever they change: the positions along each
  // dimension, and the points one step along it spans, so a point operation
  // finds its slot without going over the sizes again.
  void set_sizes(const Sizes& sizes);
  Sizes sizes_;
  std::array<size_t, xophost::detail::kWaveDimensions> extents_{};
  std::array<size_t, xophost::detail::kWaveDimensions> strides_{};
  int type_;
  xophost::detail::TextCells texts_;  // a text wave's
  std::vector<double> numbers_;       // a numeric wave's
};

namespace xophost::detail {

// Checks and normalises sizes as MDMakeWave and MDChangeWave take them: rows
// may be 0 (no points); a zero beyond the rows ends the list, so the
// dimensions after it are absent. False for a negative size, a fifth
// dimension or a point count that cannot be indexed.
bool normalise_sizes(const CountInt given[MAX_DIMENSIONS + 1], Sizes* sizes);
// The number of points: rows times every present dimension after them.
size_t point_count(const Sizes& sizes);

}  // namespace xophost::detail
