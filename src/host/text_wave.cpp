#include "host/text_wave.h"

namespace vardex {

int make_text_wave(waveHndl* wave, const char* name, CountInt rows, CountInt columns) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {rows, columns};  // the rest 0: no more dimensions
  return MDMakeWave(wave, name, nullptr, sizes, TEXT_WAVE_TYPE, 1);
}

}  // namespace vardex
