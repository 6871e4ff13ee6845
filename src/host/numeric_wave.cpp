#include "host/numeric_wave.h"

namespace vardex {

int make_number_wave(waveHndl* wave, const char* name, size_t points, double** data) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {static_cast<CountInt>(points)};  // one dimension
  if (const int code = MDMakeWave(wave, name, nullptr, sizes, NT_FP64, 1)) return code;
  *data = static_cast<double*>(WaveData(*wave));
  return 0;
}

}  // namespace vardex
