#include "host/text_wave.h"

#include <cstring>

namespace vardex {

namespace {

constexpr int kOffsetsThenTexts = 2;  // the text block's mode

}  // namespace

int TextWave::make(const char* name, CountInt rows, CountInt columns) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {rows, columns};  // the rest 0: no more dimensions
  return MDMakeWave(&wave_, name, nullptr, sizes, TEXT_WAVE_TYPE, 1);
}

int TextWave::resize(CountInt rows, CountInt columns) {
  CountInt sizes[MAX_DIMENSIONS + 1] = {rows, columns};
  return MDChangeWave(wave_, -1, sizes);
}

int TextWave::open_cells() { return new_scratch_handle(scratch_); }

int TextWave::put(IndexInt row, IndexInt column, const char* text) {
  if (const int code = PutCStringInHandle(text != nullptr ? text : "", scratch_.get())) return code;
  IndexInt indices[MAX_DIMENSIONS] = {row, column};
  return MDSetTextWavePointValue(wave_, indices, scratch_.get());
}

int TextWave::put(IndexInt row, IndexInt column, std::string_view text) {
  if (const int code = WMSetHandleSize(scratch_.get(), static_cast<BCInt>(text.size())))
    return code;
  if (!text.empty()) std::memcpy(*scratch_.get(), text.data(), text.size());
  IndexInt indices[MAX_DIMENSIONS] = {row, column};
  return MDSetTextWavePointValue(wave_, indices, scratch_.get());
}

int TextWave::get(IndexInt row, IndexInt column, std::string& text) {
  IndexInt indices[MAX_DIMENSIONS] = {row, column};
  if (const int code = MDGetTextWavePointValue(wave_, indices, scratch_.get())) return code;
  const size_t size = static_cast<size_t>(WMGetHandleSize(scratch_.get()));
  text.assign(size > 0 ? *scratch_.get() : "", size);
  return 0;
}

int TextWave::open_block(ContentBlock& layout) {
  Handle received = nullptr;
  const int got = GetTextWaveData(wave_, kOffsetsThenTexts, &received);
  textData_.reset(received);
  if (got != 0) return got;
  if (const int code = WMSetHandleSize(textData_.get(), static_cast<BCInt>(layout.block_size())))
    return code;
  // The block's offsets are written, not taken from what the host gave: for a
  // fresh wave the first is the start of the text area either way.
  layout.start(*textData_);
  return 0;
}

int TextWave::close_block(ContentBlock& layout) {
  layout.end();
  if (const int code = SetTextWaveData(wave_, kOffsetsThenTexts, textData_.get())) return code;
  WaveHandleModified(wave_);
  return 0;
}

}  // namespace vardex
