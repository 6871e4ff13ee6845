#include "xpath/content_tokens.h"

#include <cstring>

#include "host/handle_ptr.h"

namespace vardex {

namespace {

void write_offset(char* block, size_t point, int64_t offset) {
  std::memcpy(block + point * sizeof offset, &offset, sizeof offset);
}

}  // namespace

void ContentTokens::add_node(const std::vector<std::string_view>& tokens) {
  for (const std::string_view token : tokens) {
    text_.append(token);
    lengths_.push_back(static_cast<int64_t>(token.size()));
  }
  perNode_.push_back(tokens.size());
  if (tokens.size() > rows_) rows_ = tokens.size();
}

size_t ContentTokens::block_size() const {
  return (rows_ * columns() + 1) * sizeof(int64_t) + text_.size();
}

void ContentTokens::write_block(char* block) const {
  const size_t textStart = (rows_ * columns() + 1) * sizeof(int64_t);
  std::memcpy(block + textStart, text_.data(), text_.size());
  int64_t offset = static_cast<int64_t>(textStart);
  write_offset(block, 0, offset);
  size_t point = 0;
  size_t token = 0;
  for (const size_t present : perNode_) {
    for (size_t row = 0; row < rows_; ++row) {
      if (row < present) offset += lengths_[token++];
      write_offset(block, ++point, offset);
    }
  }
}

int ContentTokens::fill(waveHndl wave) const {
  Handle received = nullptr;
  const int got = GetTextWaveData(wave, 2, &received);
  const HandlePtr textData(received);
  if (got != 0) return got;
  if (const int code = WMSetHandleSize(textData.get(), static_cast<BCInt>(block_size())))
    return code;
  // The block's first offset is written, not taken from what the host gave:
  // for a fresh wave both are the start of the text area.
  write_block(*textData);
  if (const int code = SetTextWaveData(wave, 2, textData.get())) return code;
  WaveHandleModified(wave);
  return 0;
}

}  // namespace vardex
