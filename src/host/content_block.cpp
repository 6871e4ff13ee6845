#include "host/content_block.h"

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
    if (row >= tokens.size()) continue;
    std::memcpy(block_ + textAt_, tokens[row].data(), tokens[row].size());
    textAt_ += static_cast<int64_t>(tokens[row].size());
  }
}

void ContentBlock::end() { write_offset(block_, point_, textAt_); }

}  // namespace vardex
