// The numeric waves the functions fill: each is made afresh in the current
// data folder, replacing any wave of its name, and written in place; at its
// final size, or, for a document read as a stream, grown geometrically and
// trimmed once.
#pragma once

#include "host/XOP.h"

namespace vardex {

// Makes the double-precision wave `name` of `points` points in one dimension
// and sets *data to its points, to be written before the next host call
// that could change the wave. Returns 0 or the host's code.
int make_number_wave(waveHndl* wave, const char* name, size_t points, double** data);

// Gives `wave`, made by make_number_wave, `points` points, those that stay
// kept, and sets *data to its points as make_number_wave does.
int resize_number_wave(waveHndl wave, size_t points, double** data);

}  // namespace vardex
