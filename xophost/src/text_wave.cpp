#include "text_wave.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

using xophost::detail::extent;
using xophost::detail::kWaveDimensions;
using xophost::detail::point_count;
using xophost::detail::Sizes;

namespace {

// Igor's point number of the cell at these indices: rows fastest.
size_t point_of(const Sizes& sizes, size_t row, size_t column, size_t layer, size_t chunk) {
  return ((chunk * extent(sizes, 2) + layer) * extent(sizes, 1) + column) * extent(sizes, 0) + row;
}

// True when every cell that stays inside `after` keeps its point number: one
// dimension changes its size, and every dimension above it is absent.
bool points_stay(const Sizes& before, const Sizes& after) {
  int changed = 0;
  while (changed < kWaveDimensions && extent(before, changed) == extent(after, changed)) ++changed;
  for (int dimension = changed + 1; dimension < kWaveDimensions; ++dimension)
    if (extent(before, dimension) != 1 || extent(after, dimension) != 1) return false;
  return true;
}

}  // namespace

namespace xophost::detail {

bool normalise_sizes(const CountInt given[MAX_DIMENSIONS + 1], Sizes* sizes) {
  Sizes result{};
  result[0] = given[0];
  if (result[0] < 0) return false;
  for (int dimension = 1; dimension < MAX_DIMENSIONS; ++dimension) {
    if (given[dimension] < 0) return false;
    if (given[dimension] == 0) break;
    if (dimension >= kWaveDimensions) return false;
    result[dimension] = given[dimension];
  }
  size_t points = 1;
  for (int dimension = 0; dimension < MAX_DIMENSIONS; ++dimension) {
    if (__builtin_mul_overflow(points, extent(result, dimension), &points)) return false;
  }
  if (points > std::numeric_limits<size_t>::max() / (2 * sizeof(uint64_t))) return false;
  *sizes = result;
  return true;
}

size_t point_count(const Sizes& sizes) {
  return static_cast<size_t>(sizes[0]) * extent(sizes, 1) * extent(sizes, 2) * extent(sizes, 3);
}

}  // namespace xophost::detail

HostWave::HostWave(std::string name, const Sizes& sizes, int type)
    : name_(std::move(name)),
      type_(type),
      texts_(type == TEXT_WAVE_TYPE ? point_count(sizes) : 0),
      numbers_(type == TEXT_WAVE_TYPE ? 0 : point_count(sizes)) {
  set_sizes(sizes);
}

void HostWave::set_sizes(const Sizes& sizes) {
  sizes_ = sizes;
  size_t stride = 1;
  for (int dimension = 0; dimension < kWaveDimensions; ++dimension) {
    extents_[dimension] = extent(sizes, dimension);
    strides_[dimension] = stride;
    stride *= extents_[dimension];
  }
}

bool HostWave::slot_of(const IndexInt indices[MAX_DIMENSIONS], size_t* slot) const {
  // Indices past the wave's dimensions are never read.
  size_t point = 0;
  for (int dimension = 0; dimension < kWaveDimensions; ++dimension) {
    // A negative index becomes one past every extent.
    const size_t index = static_cast<size_t>(indices[dimension]);
    if (index >= extents_[dimension]) return false;
    point += index * strides_[dimension];
  }
  *slot = point;
  return true;
}

std::string HostWave::cell(IndexInt row, IndexInt column, IndexInt layer, IndexInt chunk) const {
  const IndexInt indices[MAX_DIMENSIONS] = {row, column, layer, chunk};
  size_t slot = 0;
  if (type_ != TEXT_WAVE_TYPE || !slot_of(indices, &slot))
    throw std::out_of_range("wave " + name_ + ": no text cell at that index");
  return std::string(texts_.at(slot));
}

std::vector<std::string> HostWave::cells_column_major() const {
  std::vector<std::string> cells;
  cells.reserve(texts_.size());
  for_each_point([&](size_t, std::string_view text) { cells.emplace_back(text); });
  return cells;
}

void HostWave::resize(const Sizes& sizes) {
  const size_t points = point_count(sizes);
  if (points_stay(sizes_, sizes)) {
    if (type_ == TEXT_WAVE_TYPE) {
      texts_.resize(points);
    } else {
      // Grown into a block of the new size alone, as Igor's handle would be,
      // not into the doubled room of a growing vector.
      if (points > numbers_.capacity()) numbers_.reserve(points);
      numbers_.resize(points);
    }
    set_sizes(sizes);
    return;
  }
  // Igor redimensions into a new block, each kept cell at its new point.
  const size_t rows = std::min(extent(sizes, 0), extent(sizes_, 0));
  const size_t columns = std::min(extent(sizes, 1), extent(sizes_, 1));
  const size_t layers = std::min(extent(sizes, 2), extent(sizes_, 2));
  const size_t chunks = std::min(extent(sizes, 3), extent(sizes_, 3));
  const auto each_kept = [&](auto keep) {
    for (size_t chunk = 0; chunk < chunks; ++chunk)
      for (size_t layer = 0; layer < layers; ++layer)
        for (size_t column = 0; column < columns; ++column)
          for (size_t row = 0; row < rows; ++row)
            keep(point_of(sizes_, row, column, layer, chunk),
                 point_of(sizes, row, column, layer, chunk));
  };
  if (type_ == TEXT_WAVE_TYPE) {
    texts_.regroup(points, each_kept);
  } else {
    std::vector<double> moved(points);
    each_kept([&](size_t from, size_t to) { moved[to] = numbers_[from]; });
    numbers_.swap(moved);
  }
  set_sizes(sizes);
}
