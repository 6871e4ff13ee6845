// A text wave laid out as a table for a person to read (Print WAVE, Edit WAVE).
#pragma once

#include <string>

#include "xophost/host.h"

namespace xophost::cli {

// A title line with the wave's sizes, then a header row of column indices and
// one line per row. Line breaks, tabs and other control bytes in a cell are
// shown as escapes (\r, \n, \t, \x01) so that every row stays on one line.
// Waves of three or four dimensions get one table per layer (and chunk).
// Every line ends with "\n".
std::string wave_table(const Wave& wave);

}  // namespace xophost::cli
