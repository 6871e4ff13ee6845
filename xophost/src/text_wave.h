// A wave of up to four dimensions: a text wave or a numeric wave of doubles.
// A text wave's cells are kept row-major (the row the slowest index), so
// appending rows with the other sizes unchanged only adds cells at the end;
// Igor's column-major order is made when it is asked for. A numeric wave's
// points are kept in Igor's order, as WaveData hands them to the module.
#pragma once

#include <array>
#include <string>
#include <vector>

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
    return static_cast<CountInt>(type_ == TEXT_WAVE_TYPE ? cells_.size() : numbers_.size());
  }
  const std::string& cell(IndexInt row, IndexInt column, IndexInt layer,
                          IndexInt chunk) const override;
  std::vector<std::string> cells_column_major() const override;
  // A numeric wave's points, in Igor's order; what WaveData gives the module.
  const std::vector<double>& numbers() const override { return numbers_; }
  double* number_data() { return numbers_.data(); }

  // New sizes, every cell that stays inside them kept at its indices, new
  // cells empty.
  void resize(const Sizes& sizes);
  // The storage slot of the cell at `indices`, false when they lie outside.
  bool slot_of(const IndexInt indices[MAX_DIMENSIONS], size_t* slot) const;
  std::string& at_slot(size_t slot) { return cells_[slot]; }
  // Storage slot of Igor's point number `point` (column-major).
  size_t slot_of_point(size_t point) const;
  // Calls visit(point, cell) for every point in Igor's order, stepping through
  // the storage without working each point's slot out anew.
  template <typename Visit>
  void for_each_point(Visit visit);

 private:
  std::string name_;
  Sizes sizes_;
  int type_;
  std::vector<std::string> cells_;  // a text wave's
  std::vector<double> numbers_;     // a numeric wave's
};

template <typename Visit>
void HostWave::for_each_point(Visit visit) {
  using xophost::detail::extent;
  const size_t rows = extent(sizes_, 0), columns = extent(sizes_, 1), layers = extent(sizes_, 2),
               chunks = extent(sizes_, 3);
  const size_t rowStride = columns * layers * chunks;
  if (cells_.empty()) return;
  size_t point = 0;
  for (size_t chunk = 0; chunk < chunks; ++chunk)
    for (size_t layer = 0; layer < layers; ++layer)
      for (size_t column = 0; column < columns; ++column) {
        const size_t first = (column * layers + layer) * chunks + chunk;
        for (size_t row = 0; row < rows; ++row) visit(point++, cells_[first + row * rowStride]);
      }
}

namespace xophost::detail {

// Checks and normalises sizes as MDMakeWave and MDChangeWave take them: rows
// may be 0 (no points); a zero beyond the rows ends the list, so the
// dimensions after it are absent. False for a negative size, a fifth
// dimension or a point count that cannot be indexed.
bool normalise_sizes(const CountInt given[MAX_DIMENSIONS + 1], Sizes* sizes);
// The number of points: rows times every present dimension after them.
size_t point_count(const Sizes& sizes);

}  // namespace xophost::detail
