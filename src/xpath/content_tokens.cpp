/*
 * Builds a text wave's text block in one piece: a table of 64-bit offsets, then the text of the
 * tokens. Every column is counted first, since the counts fix the table's size; then the block is
 * opened, the same columns are written in the same order, and it is closed.
 */
#include "xpath/content_tokens.h"

#include <cstring>

namespace vardex {

namespace {

void write_offset(char* block, size_t point, int64_t offset) {
  std::memcpy(block + point * sizeof offset, &offset, sizeof offset);
}

}  // namespace

void ContentBlock::count_column(const std::vector<std::string_view>& tokens) {
  for (const std::string_view token : tokens) textBytes_ += token.size();
  perColumn_.push_back(tokens.size());
  if (tokens.size() > rows_) rows_ = tokens.size();
}

size_t ContentBlock::block_size() const {
  // Columns of 2 and 1 tokens holding 5 bytes in all give (2 * 2 + 1) * 8 + 5 = 45 bytes, with the
  // text starting at 40.
  return (rows_ * columns() + 1) * sizeof(int64_t) + textBytes_;
}

void ContentBlock::start(char* block) {
  block_ = block;
  point_ = 0;
  textAt_ = static_cast<int64_t>((rows_ * columns() + 1) * sizeof(int64_t));
}

void ContentBlock::write_column(const std::vector<std::string_view>& tokens) {
  for (size_t row = 0; row < rows_; ++row) {
    write_offset(block_, point_++, textAt_);
    // A missing token still gets its offset; the next point repeats it, which makes this one
    // empty.
    if (row >= tokens.size()) continue;
    std::memcpy(block_ + textAt_, tokens[row].data(), tokens[row].size());
    textAt_ += static_cast<int64_t>(tokens[row].size());
  }
}

void ContentBlock::end() { write_offset(block_, point_, textAt_); }

int ContentBlock::open(waveHndl wave) {
  Handle received = nullptr;
  const int got = GetTextWaveData(wave, 2, &received);
  textData_.reset(received);
  if (got != 0) return got;
  if (const int code = WMSetHandleSize(textData_.get(), static_cast<BCInt>(block_size())))
    return code;
  // The block's offsets are written, not taken from what the host gave: for a
  // fresh wave the first is the start of the text area either way.
  start(*textData_);
  return 0;
}

int ContentBlock::close(waveHndl wave) {
  end();
  if (const int code = SetTextWaveData(wave, 2, textData_.get())) return code;
  WaveHandleModified(wave);
  return 0;
}

}  // namespace vardex
