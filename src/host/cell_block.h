// The text block (mode 2) of a wave whose cells are known one at a time, row
// after row: the listings and W_xmlcontentnodes. Each column's cells gather in
// runs, a run the texts of consecutive rows back to back with where each
// ends, as a plain C program would keep them; once every run is filled their
// sizes fix the block's layout, and each run is copied to its place in the
// block and let go. The wave writer (host/text_wave.h) gets the block from the
// host and hands it back in one call, so no cell costs a host call.
//
// A column may be gathered in several parts, each the runs of one range of
// rows, parts in row order: the parts can be filled apart (one per thread),
// and once place() has laid the block out, each run can be written into it
// independently of the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace vardex {

// One column's cells for a range of consecutive rows. Its texts and ends grow
// by doubling with realloc, which can often grow a block where it lies rather
// than copy it; growing throws std::bad_alloc when memory runs out. Each run
// has a cache line of its own, so runs filled side by side on several threads
// do not slow each other down through the counts each one updates per cell.
class alignas(64) CellRun {
 public:
  // Room for `cells` cells' ends, taken once where the rows are known.
  void reserve(size_t cells);
  // The next cell takes `text` (null: empty).
  void put(std::string_view text) {
    append(text);
    end_cell();
  }
  void put(const char* text) { put(text != nullptr ? std::string_view(text) : std::string_view()); }
  // A cell of several pieces: each appended in turn, then end_cell().
  void append(std::string_view piece) {
    if (piece.empty()) return;
    if (piece.size() > bytesRoom_ - bytesUsed_) grow_bytes(piece.size());
    std::memcpy(bytes_.get() + bytesUsed_, piece.data(), piece.size());
    bytesUsed_ += piece.size();
  }
  void append(char byte) { append(std::string_view(&byte, 1)); }
  void end_cell() {
    if (cells_ == cellsRoom_) grow_ends();
    ends_.get()[cells_++] = bytesUsed_;
  }

  size_t cells() const { return cells_; }

 private:
  friend class CellBlock;
  struct Free {
    void operator()(void* block) const { std::free(block); }
  };
  void grow_bytes(size_t more);
  void grow_ends();
  // Empty, its room given back.
  void release();

  std::unique_ptr<char, Free> bytes_;
  size_t bytesUsed_ = 0, bytesRoom_ = 0;
  std::unique_ptr<uint64_t, Free> ends_;  // where each cell's text ends in bytes_
  size_t cells_ = 0, cellsRoom_ = 0;
};

class CellBlock {
 public:
  // `columns` columns (at least 1), each gathered in `parts` parts.
  explicit CellBlock(size_t columns, size_t parts = 1);

  CellRun& run(size_t column, size_t part = 0) { return runs_[column * parts_ + part]; }
  size_t columns() const { return columns_; }
  size_t parts() const { return parts_; }
  // The rows of the first column's runs together; every column must have as
  // many.
  size_t rows() const;

  // Lays the block out from the filled runs: offsets of all rows x columns
  // points and one more, then every text, points column by column.
  void place();
  size_t block_size() const { return blockSize_; }
  // After place(), into `block` of block_size() bytes: the offsets and texts
  // of one run, which is then emptied and freed. Runs touch disjoint parts of
  // the block, so they may be written in any order, from any thread.
  void write_run(char* block, size_t column, size_t part = 0);
  // After place(): the last offset, the end of the block.
  void write_end(char* block) const;

 private:
  size_t columns_;
  size_t parts_;
  std::vector<CellRun> runs_;  // column by column, parts in row order
  // For each run, from place(): its first point and where its text begins.
  std::vector<size_t> firstPoint_;
  std::vector<uint64_t> textAt_;
  size_t points_ = 0;
  size_t blockSize_ = 0;
};

}  // namespace vardex
