// A text wave's texts as one block (mode 2): N+1 offsets of 8 bytes, offset p
// the position in the block where point p's text begins and offset N its end,
// then all texts back to back in Igor's point order.
#include <cstring>

#include "c_boundary.h"
#include "data_folder.h"
#include "faults.h"
#include "handles.h"

using namespace xophost;
using namespace xophost::detail;

namespace {

constexpr int kOffsetsThenTexts = 2;

int64_t read_offset(const char* block, size_t index) {
  int64_t offset = 0;
  std::memcpy(&offset, block + index * sizeof offset, sizeof offset);
  return offset;
}

void write_offset(char* block, size_t index, int64_t offset) {
  std::memcpy(block + index * sizeof offset, &offset, sizeof offset);
}

// The block is the wave's when its offsets start right after themselves, never
// go back, and end at the block's end.
bool block_fits(const char* block, size_t size, size_t points) {
  const size_t tableBytes = (points + 1) * sizeof(int64_t);
  if (size < tableBytes) return false;
  if (read_offset(block, 0) != static_cast<int64_t>(tableBytes)) return false;
  for (size_t point = 0; point < points; ++point)
    if (read_offset(block, point + 1) < read_offset(block, point)) return false;
  return read_offset(block, points) == static_cast<int64_t>(size);
}

}  // namespace

extern "C" {

int GetTextWaveData(waveHndl wave, int mode, Handle* textData) {
  return guarded([&]() -> int {
    if (textData != nullptr) *textData = nullptr;
    if (const int injected = count_call("GetTextWaveData")) return injected;
    if (textData == nullptr || mode != kOffsetsThenTexts) return BAD_HOST_ARGUMENT;
    HostWave* held = static_cast<HostWave*>(wave);
    if (!is_live_wave(held)) return NO_SUCH_WAVE;
    if (held->type() != TEXT_WAVE_TYPE) return TEXT_ACCESS_ON_NUMERIC_WAVE;
    const size_t points = static_cast<size_t>(held->points());
    const size_t tableBytes = (points + 1) * sizeof(int64_t);
    Handle block = allocate_handle(tableBytes + held->text_bytes());
    if (block == nullptr) return NOMEM;
    size_t position = tableBytes;
    held->for_each_point([&](size_t point, std::string_view text) {
      write_offset(*block, point, static_cast<int64_t>(position));
      std::memcpy(*block + position, text.data(), text.size());
      position += text.size();
    });
    write_offset(*block, points, static_cast<int64_t>(position));
    *textData = block;
    return 0;
  });
}

int SetTextWaveData(waveHndl wave, int mode, Handle textData) {
  return guarded([&]() -> int {
    if (const int injected = count_call("SetTextWaveData")) return injected;
    if (mode != kOffsetsThenTexts) return BAD_HOST_ARGUMENT;
    HostWave* held = static_cast<HostWave*>(wave);
    if (!is_live_wave(held)) return NO_SUCH_WAVE;
    if (held->type() != TEXT_WAVE_TYPE) return TEXT_ACCESS_ON_NUMERIC_WAVE;
    if (textData == nullptr) return USING_NULL_STRVAR;
    const char* block = *textData;
    const size_t size = block_of(textData)->size;
    const size_t points = static_cast<size_t>(held->points());
    if (!block_fits(block, size, points)) return BAD_TEXT_DATA;
    // The texts become the wave's in one copy, as they lie in the block.
    if (!held->take_text_block(block, size)) return NOMEM;
    mark_touched(*held);
    return 0;
  });
}

}  // extern "C"
