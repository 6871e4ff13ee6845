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
#include <string>
#include <string_view>
#include <vector>

namespace vardex {

// One column's cells for a range of consecutive rows. Appending may throw
// std::bad_alloc.
class CellRun {
 public:
  void reserve(size_t cells) { ends_.reserve(cells); }
  // The next cell takes `text` (null: empty).
  void put(std::string_view text) {
    bytes_.append(text);
    end_cell();
  }
  void put(const char* text) { put(text != nullptr ? std::string_view(text) : std::string_view()); }
  // A cell of several pieces: each appended in turn, then end_cell().
  void append(std::string_view piece) { bytes_.append(piece); }
  void append(char byte) { bytes_ += byte; }
  void end_cell() { ends_.push_back(bytes_.size()); }

  size_t cells() const { return ends_.size(); }

 private:
  friend class CellBlock;
  std::string bytes_;
  std::vector<uint64_t> ends_;  // where each cell's text ends in bytes_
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
