#include "host/numeric_wave.h"

namespace vardex {

int make_number_wave(waveHndl* wave, const char* name, size_t points, double** data) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {static_cast<CountInt>(points)};  // one dimension
  if (const int code = MDMakeWave(wave, name, nullptr, sizes, NT_FP64, 1)) return code;
  *data = static_cast<double*>(WaveData(*wave));
  // A host that made the wave but gives no points for it has no memory for them.
  return *data == nullptr && points > 0 ? NOMEM : 0;
}

}  // namespace vardex
