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
  ++columns_;
  if (tokens.size() > rows_) rows_ = tokens.size();
}

void ContentBlock::add(const ContentBlock& run) {
  columns_ += run.columns_;
  textBytes_ += run.textBytes_;
  if (run.rows_ > rows_) rows_ = run.rows_;
}

size_t ContentBlock::block_size() const { return text_start() + textBytes_; }

void ContentBlock::start(char* block) {
  block_ = block;
  point_ = 0;
  textAt_ = static_cast<int64_t>(text_start());
}

void ContentBlock::start_run(const ContentBlock& whole, size_t firstColumn, size_t textBefore) {
  // Every column of the whole block has its rows, so the run writes with
  // them rather than with the most tokens of its own columns.
  rows_ = whole.rows_;
  block_ = whole.block_;
  point_ = firstColumn * rows_;
  textAt_ = static_cast<int64_t>(whole.text_start() + textBefore);
}

void ContentBlock::write_column(const std::vector<std::string_view>& tokens) {
  for (size_t row = 0; row < rows_; ++row) {
    write_offset(block_, point_++, textAt_);
    if (row >= tokens.size()) continue;
    std::memcpy(block_ + textAt_, tokens[row].data(), tokens[row].size());
    textAt_ += static_cast<int64_t>(tokens[row].size());
  }
}

void ContentBlock::end() {
  // Where the columns were written by runs of their own, this block's own
  // place in them never moved: the last offset is known from the counts.
  write_offset(block_, rows_ * columns_, static_cast<int64_t>(block_size()));
}

}  // namespace vardex
