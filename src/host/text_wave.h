// The text waves the functions fill: each is made afresh in the current data
// folder, replacing any wave of its name.
#pragma once

#include "host/XOP.h"

namespace vardex {

// Makes the text wave `name` of `rows` rows and `columns` columns (0 columns:
// a wave of one dimension). Returns 0 or the host's code.
int make_text_wave(waveHndl* wave, const char* name, CountInt rows, CountInt columns);

}  // namespace vardex
