/*
 * Gathers cell texts in growing runs, then lays them out as one block of offsets followed by text.
 * Once every run is filled, place() fixes where each one's offsets and text go; write_run() then
 * copies a run there and frees it, and write_end() adds the closing offset.
 */
#include "host/cell_block.h"

#include <new>

namespace vardex {

namespace {

// The block `owner` holds made `size` bytes, its bytes kept; throws when
// memory ran out, the block then unchanged.
template <typename T, typename Free>
void reallocate(std::unique_ptr<T, Free>& owner, size_t size) {
  void* grown = std::realloc(owner.get(), size);
  if (grown == nullptr) throw std::bad_alloc();
  // realloc has already disposed of the old block, so the owner must let go of it without freeing
  // it a second time.
  owner.release();
  owner.reset(static_cast<T*>(grown));
}

}  // namespace

void CellRun::reserve(size_t cells) {
  if (cells <= cellsRoom_) return;
  reallocate(ends_, cells * sizeof(uint64_t));
  cellsRoom_ = cells;
}

void CellRun::grow_bytes(size_t more) {
  // Doubles until the free room fits `more`: with 256 bytes of room, 200 used and 400 to add, 512
  // leaves 312, so the room becomes 1024.
  size_t room = bytesRoom_ > 0 ? 2 * bytesRoom_ : 256;
  while (room - bytesUsed_ < more) room *= 2;
  reallocate(bytes_, room);
  bytesRoom_ = room;
}

void CellRun::grow_ends() {
  const size_t room = cellsRoom_ > 0 ? 2 * cellsRoom_ : 64;
  reallocate(ends_, room * sizeof(uint64_t));
  cellsRoom_ = room;
}

void CellRun::release() {
  bytes_.reset();
  ends_.reset();
  bytesUsed_ = bytesRoom_ = cells_ = cellsRoom_ = 0;
}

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
  // Text starts after the offsets, one per point and a last one: 3 rows by 2 columns make 6
  // points, 7 offsets, so the first text is at byte 56.
  uint64_t at = (points_ + 1) * sizeof(int64_t);
  for (size_t i = 0; i < runs_.size(); ++i) {
    firstPoint_[i] = point;
    textAt_[i] = at;
    point += runs_[i].cells();
    at += runs_[i].bytesUsed_;
  }
  blockSize_ = static_cast<size_t>(at);
}

void CellBlock::write_run(char* block, size_t column, size_t part) {
  const size_t i = column * parts_ + part;
  CellRun& run = runs_[i];
  const uint64_t textAt = textAt_[i];
  char* offsets = block + firstPoint_[i] * sizeof(int64_t);
  int64_t begin = static_cast<int64_t>(textAt);
  const uint64_t* ends = run.ends_.get();
  for (size_t cell = 0; cell < run.cells_; ++cell) {
    std::memcpy(offsets + cell * sizeof begin, &begin, sizeof begin);
    // A run's ends count from its own text, so textAt makes them block offsets. Each end is the
    // next cell's beginning; the last one is left to the following run's first offset or to
    // write_end().
    begin = static_cast<int64_t>(textAt + ends[cell]);
  }
  if (run.bytesUsed_ > 0) std::memcpy(block + textAt, run.bytes_.get(), run.bytesUsed_);
  // The run's room goes back at once, so the block and the runs not yet
  // written are all that is held.
  run.release();
}

void CellBlock::write_end(char* block) const {
  const int64_t end = static_cast<int64_t>(blockSize_);
  std::memcpy(block + points_ * sizeof end, &end, sizeof end);
}

}  // namespace vardex
