// A text wave's sizes and every cell in point order, to compare the waves a
// call leaves with what they should be, or with those another call left.
#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "xophost/host.h"

namespace vardex_test {

struct WaveState {
  std::array<CountInt, MAX_DIMENSIONS> dimensions{};
  std::vector<std::string> cells;
  bool operator==(const WaveState& other) const {
    return dimensions == other.dimensions && cells == other.cells;
  }
};

// How a failed comparison shows a state.
inline void PrintTo(const WaveState& state, std::ostream* out) {
  *out << "sizes " << state.dimensions[0] << "x" << state.dimensions[1] << " cells {";
  for (const std::string& cell : state.cells) *out << " \"" << cell << "\"";
  *out << " }";
}

// The wave `name` in the current data folder, or none.
inline std::optional<WaveState> state_of(const char* name) {
  const xophost::Wave* wave = xophost::find_wave(name);
  if (wave == nullptr) return std::nullopt;
  return WaveState{wave->dimensions(), wave->cells_column_major()};
}

}  // namespace vardex_test
