// The layout of a text wave's text block (mode 2), written in place column by
// column: the tokens of every selected node for M_xmlcontent, one column per
// node (node 0's tokens, then node 1's, ...), and the columns of W_xmlerrors.
//
// Two passes over the same columns: the first counts each column's tokens and
// bytes, which fixes the block's size and layout; the second writes every
// token straight into the block, sized once, so no token is staged. The wave
// writer (host/text_wave.h) gets the block from the host and hands it back.
//
// The columns may be cut into runs of neighbours, each counted by a
// ContentBlock of its own (on a thread of its own, say): add() gives the whole
// block their sum in order, and each run then writes its own columns into its
// own part of the whole block, which no other run touches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vardex {

class ContentBlock {
 public:
  // First pass: the next column's tokens.
  void count_column(const std::vector<std::string_view>& tokens);

  // The counts of a run of columns that come after those counted so far.
  void add(const ContentBlock& run);

  size_t rows() const { return rows_; }  // the most tokens any one column holds
  size_t columns() const { return columns_; }
  size_t text_bytes() const { return textBytes_; }  // the bytes of every token
  // Offsets of all rows x columns points and one more, then every token.
  size_t block_size() const;

  // Second pass, into `block` of block_size() bytes: the columns again, in the
  // same order and with the same tokens. Points go column by column; a column
  // with fewer tokens than rows leaves the rest empty. end() writes the last
  // offset, on the block that start() was given.
  void start(char* block);
  // A run's second pass, into the block `whole` has started: its columns
  // start at column `firstColumn` and its text `textBefore` bytes after the
  // whole block's first token.
  void start_run(const ContentBlock& whole, size_t firstColumn, size_t textBefore);
  void write_column(const std::vector<std::string_view>& tokens);
  void end();

 private:
  size_t text_start() const { return (rows_ * columns_ + 1) * sizeof(int64_t); }

  size_t columns_ = 0;
  size_t textBytes_ = 0;
  size_t rows_ = 0;

  char* block_ = nullptr;
  size_t point_ = 0;
  int64_t textAt_ = 0;
};

}  // namespace vardex
