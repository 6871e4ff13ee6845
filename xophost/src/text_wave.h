// A text wave of up to four dimensions. Cells are kept row-major (the row the
// slowest index), so appending rows with the other sizes unchanged only adds
// cells at the end; Igor's column-major order is made when it is asked for.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "xophost/host.h"

namespace xophost::detail {
using Sizes = std::array<CountInt, MAX_DIMENSIONS>;
}  // namespace xophost::detail

// Declared in host/XOP.h outside any namespace: a waveHndl points at one.
struct HostWave final : xophost::Wave {
  using Sizes = xophost::detail::Sizes;

  HostWave(std::string name, const Sizes& sizes);  // sizes as normalise_sizes gives them

  const std::string& name() const override { return name_; }
  int type() const override { return TEXT_WAVE_TYPE; }
  Sizes dimensions() const override { return sizes_; }
  CountInt points() const override { return static_cast<CountInt>(cells_.size()); }
  const std::string& cell(IndexInt row, IndexInt column, IndexInt layer,
                          IndexInt chunk) const override;
  std::vector<std::string> cells_column_major() const override;

  // New sizes, every cell that stays inside them kept at its indices, new
  // cells empty.
  void resize(const Sizes& sizes);
  // The storage slot of the cell at `indices`, false when they lie outside.
  bool slot_of(const IndexInt indices[MAX_DIMENSIONS], size_t* slot) const;
  std::string& at_slot(size_t slot) { return cells_[slot]; }
  // Storage slot of Igor's point number `point` (column-major).
  size_t slot_of_point(size_t point) const;
  const std::string& text_of_point(size_t point) const { return cells_[slot_of_point(point)]; }
  std::string& text_of_point(size_t point) { return cells_[slot_of_point(point)]; }

 private:
  std::string name_;
  Sizes sizes_;
  std::vector<std::string> cells_;
};

namespace xophost::detail {

// Checks and normalises sizes as MDMakeWave and MDChangeWave take them: rows
// may be 0 (no points); a zero beyond the rows ends the list, so the
// dimensions after it are absent. False for a negative size or a point count
// that cannot be indexed.
bool normalise_sizes(const CountInt given[MAX_DIMENSIONS + 1], Sizes* sizes);
// The number of points: rows times every present dimension after them.
size_t point_count(const Sizes& sizes);

}  // namespace xophost::detail
