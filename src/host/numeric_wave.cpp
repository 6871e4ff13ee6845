#include "host/numeric_wave.h"

namespace vardex {

namespace {

int points_of(waveHndl wave, size_t points, double** data) {
  *data = static_cast<double*>(WaveData(wave));
  // A host that made the wave but gives no points for it has no memory for them.
  return *data == nullptr && points > 0 ? NOMEM : 0;
}

}  // namespace

int make_number_wave(waveHndl* wave, const char* name, size_t points, double** data) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {static_cast<CountInt>(points)};  // one dimension
  if (const int code = MDMakeWave(wave, name, nullptr, sizes, NT_FP64, 1)) return code;
  return points_of(*wave, points, data);
}

int resize_number_wave(waveHndl wave, size_t points, double** data) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {static_cast<CountInt>(points)};
  if (const int code = MDChangeWave(wave, -1, sizes)) return code;
  return points_of(wave, points, data);
}

}  // namespace vardex
