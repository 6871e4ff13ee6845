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

int TextWave::receive_block(size_t size) {
  Handle received = nullptr;
  const int got = GetTextWaveData(wave_, kOffsetsThenTexts, &received);
  textData_.reset(received);
  if (got != 0) return got;
  // The block's offsets are written, not taken from what the host gave: for a
  // fresh wave the first is the start of the text area either way.
  return WMSetHandleSize(textData_.get(), static_cast<BCInt>(size));
}

int TextWave::hand_over_block() {
  const int code = SetTextWaveData(wave_, kOffsetsThenTexts, textData_.get());
  // The host keeps its own copy: the block goes now, before the caller's
  // next wave.
  textData_.reset();
  if (code != 0) return code;
  WaveHandleModified(wave_);
  return 0;
}

int TextWave::open_block(ContentBlock& layout) {
  if (const int code = receive_block(layout.block_size())) return code;
  layout.start(*textData_);
  return 0;
}

int TextWave::close_block(ContentBlock& layout) {
  layout.end();
  return hand_over_block();
}

void TextWave::one_after_another(size_t count, const std::function<void(size_t)>& copy) {
  for (size_t i = 0; i < count; ++i) copy(i);
}

int TextWave::write_cells(CellBlock& cells, const RunEach& each) {
  cells.place();
  if (const int code = receive_block(cells.block_size())) return code;
  char* block = *textData_;
  each(cells.columns() * cells.parts(),
       [&cells, block](size_t i) { cells.write_run(block, i / cells.parts(), i % cells.parts()); });
  cells.write_end(block);
  return hand_over_block();
}

}  // namespace vardex
