#include "host/cell_block.h"

#include <cstring>
#include <utility>

namespace vardex {

CellBlock::CellBlock(size_t columns, size_t parts)
    : columns_(columns), parts_(parts), runs_(columns * parts) {}

size_t CellBlock::rows() const {
  size_t rows = 0;
  for (size_t part = 0; part < parts_; ++part) rows += runs_[part].cells();
  return rows;
}

void CellBlock::place() {
  points_ = rows() * columns_;
  firstPoint_.resize(runs_.size());
  textAt_.resize(runs_.size());
  size_t point = 0;
  uint64_t at = (points_ + 1) * sizeof(int64_t);
  for (size_t i = 0; i < runs_.size(); ++i) {
    firstPoint_[i] = point;
    textAt_[i] = at;
    point += runs_[i].cells();
    at += runs_[i].bytes_.size();
  }
  blockSize_ = static_cast<size_t>(at);
}

void CellBlock::write_run(char* block, size_t column, size_t part) {
  const size_t i = column * parts_ + part;
  CellRun& run = runs_[i];
  const uint64_t textAt = textAt_[i];
  char* offsets = block + firstPoint_[i] * sizeof(int64_t);
  int64_t begin = static_cast<int64_t>(textAt);
  for (size_t cell = 0; cell < run.ends_.size(); ++cell) {
    std::memcpy(offsets + cell * sizeof begin, &begin, sizeof begin);
    begin = static_cast<int64_t>(textAt + run.ends_[cell]);
  }
  std::memcpy(block + textAt, run.bytes_.data(), run.bytes_.size());
  // The run's room goes back at once, so the block and the runs not yet
  // written are all that is held.
  run = CellRun();
}

void CellBlock::write_end(char* block) const {
  const int64_t end = static_cast<int64_t>(blockSize_);
  std::memcpy(block + points_ * sizeof end, &end, sizeof end);
}

}  // namespace vardex
