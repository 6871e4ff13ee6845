// Making waves, resizing and reading text waves point by point, and the
// points of a numeric wave.
#include <cstring>
#include <memory>

#include "c_boundary.h"
#include "data_folder.h"
#include "faults.h"
#include "handles.h"

using namespace xophost;
using namespace xophost::detail;

namespace {

constexpr size_t kLongestWaveName = 255;

// Length is counted in bytes without the terminator, so a name of 255 bytes passes and one of 256
// fails. Null, empty and names holding a colon fail too.
bool valid_wave_name(const char* name) {
  if (name == nullptr) return false;
  const size_t length = std::strlen(name);
  return length > 0 && length <= kLongestWaveName && std::strchr(name, ':') == nullptr;
}

HostWave* live(waveHndl wave) {
  HostWave* held = static_cast<HostWave*>(wave);
  return is_live_wave(held) ? held : nullptr;
}

// The wave and slot of the cell a point operation works on, after the checks
// both share.
int locate_cell(waveHndl wave, const IndexInt indices[MAX_DIMENSIONS], Handle text, HostWave** held,
                size_t* slot) {
  *held = live(wave);
  // The wave must be known to be live before its type or sizes are read, so this check stays
  // first. When several arguments are bad, the earliest check decides the code.
  if (*held == nullptr) return NO_SUCH_WAVE;
  if ((*held)->type() != TEXT_WAVE_TYPE) return TEXT_ACCESS_ON_NUMERIC_WAVE;
  if (indices == nullptr) return BAD_HOST_ARGUMENT;
  if (text == nullptr) return USING_NULL_STRVAR;
  if (!(*held)->slot_of(indices, slot)) return INDEX_OUT_OF_RANGE;
  return 0;
}

}  // namespace

extern "C" {

int MDMakeWave(waveHndl* waveOut, const char* name, DataFolderHandle dataFolder,
               CountInt dimensionSizes[MAX_DIMENSIONS + 1], int type, int overwrite) {
  return guarded([&]() -> int {
    // Cleared before the first return, so a failed call leaves null rather than the caller's old
    // pointer.
    if (waveOut != nullptr) *waveOut = nullptr;
    if (const int injected = count_call("MDMakeWave")) return injected;
    // Only the current data folder exists in the stand-in.
    if (waveOut == nullptr || dimensionSizes == nullptr || dataFolder != nullptr)
      return BAD_HOST_ARGUMENT;
    if (!valid_wave_name(name)) return BAD_WAVE_NAME;
    if (type != TEXT_WAVE_TYPE && type != NT_FP64) return UNSUPPORTED_WAVE_TYPE;
    Sizes sizes{};
    if (!normalise_sizes(dimensionSizes, &sizes)) return BAD_DIMENSION_SIZES;
    if (!overwrite && find_host_wave(name) != nullptr) return WAVE_NAME_IN_USE;
    // Ownership passes to add_wave; the pointer kept here and handed to the caller is only
    // borrowed.
    HostWave* made = add_wave(std::make_unique<HostWave>(name, sizes, type));
    mark_touched(*made);
    *waveOut = made;
    return 0;
  });
}

int MDGetWaveDimensions(waveHndl wave, int* numDimensions,
                        CountInt dimensionSizes[MAX_DIMENSIONS + 1]) {
  return guarded([&]() -> int {
    if (const int injected = count_call("MDGetWaveDimensions")) return injected;
    if (numDimensions == nullptr || dimensionSizes == nullptr) return BAD_HOST_ARGUMENT;
    const HostWave* held = live(wave);
    if (held == nullptr) return NO_SUCH_WAVE;
    const Sizes sizes = held->dimensions();
    // Starts at 1 so that a wave without rows still reports one dimension. The last nonzero size
    // sets the count: sizes 4, 3, 0, 0 give 2.
    int count = 1;
    for (int dimension = 0; dimension < MAX_DIMENSIONS; ++dimension) {
      dimensionSizes[dimension] = sizes[dimension];
      if (sizes[dimension] != 0) count = dimension + 1;
    }
    // The caller's array has one slot more than Sizes; zeroing it ends the list even when every
    // dimension is in use.
    dimensionSizes[MAX_DIMENSIONS] = 0;
    *numDimensions = count;
    return 0;
  });
}

int MDChangeWave(waveHndl wave, int dataType, CountInt dimensionSizes[MAX_DIMENSIONS + 1]) {
  return guarded([&]() -> int {
    if (const int injected = count_call("MDChangeWave")) return injected;
    HostWave* held = live(wave);
    if (held == nullptr) return NO_SUCH_WAVE;
    // The sizes change; the type stays what the wave has.
    if (dataType != -1 && dataType != held->type()) return UNSUPPORTED_WAVE_TYPE;
    if (dimensionSizes == nullptr) return BAD_HOST_ARGUMENT;
    Sizes sizes{};
    if (!normalise_sizes(dimensionSizes, &sizes)) return BAD_DIMENSION_SIZES;
    // Reached only with checked sizes, so a refused call leaves the wave as it was. Cells keep
    // their indices, not their slots: going from 2 by 2 to 3 by 2 moves row 0, column 1 from slot
    // 2 to slot 3. A pointer got earlier from WaveData may no longer hold.
    held->resize(sizes);
    mark_touched(*held);
    return 0;
  });
}

int MDSetTextWavePointValue(waveHndl wave, IndexInt indices[MAX_DIMENSIONS], Handle text) {
  return guarded([&]() -> int {
    if (const int injected = count_call("MDSetTextWavePointValue")) return injected;
    HostWave* held = nullptr;
    size_t slot = 0;
    if (const int code = locate_cell(wave, indices, text, &held, &slot)) return code;
    // The length comes from the handle's block, not from a terminator.
    if (!held->set_text(slot, *text, block_of(text)->size)) return NOMEM;
    mark_touched(*held);
    return 0;
  });
}

int MDGetTextWavePointValue(waveHndl wave, IndexInt indices[MAX_DIMENSIONS], Handle text) {
  return guarded([&]() -> int {
    if (const int injected = count_call("MDGetTextWavePointValue")) return injected;
    HostWave* held = nullptr;
    size_t slot = 0;
    if (const int code = locate_cell(wave, indices, text, &held, &slot)) return code;
    const std::string_view cell = held->text_at(slot);
    // The handle takes the cell's exact size, with no terminator added. Resizing may move the
    // block, so *text is read only afterwards.
    if (!resize_handle(text, cell.size())) return NOMEM;
    if (!cell.empty()) std::memcpy(*text, cell.data(), cell.size());
    return 0;
  });
}

// The pointer leads into the wave's own storage, so it lasts no longer than the wave or its next
// resize. A dead wave or a text wave gives null.
void* WaveData(waveHndl wave) {
  count_call("WaveData");  // a pointer has no room for an injected code
  HostWave* held = live(wave);
  return held != nullptr && held->type() == NT_FP64 ? held->number_data() : nullptr;
}

// Writes through the WaveData pointer pass unnoticed by the host, so this call marks the wave as
// touched. With no result to return, a dead wave is ignored.
void WaveHandleModified(waveHndl wave) {
  count_call("WaveHandleModified");
  guarded([&]() -> int {
    if (const HostWave* held = live(wave)) mark_touched(*held);
    return 0;
  });
}

}  // extern "C"
