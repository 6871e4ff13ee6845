// The layout of a text wave's text block (mode 2), written in place column by
// column: the tokens of every selected node for M_xmlcontent, one column per
// node (node 0's tokens, then node 1's, ...), and the columns of W_xmlerrors.
//
// Two passes over the same columns: the first counts each column's tokens and
// bytes, which fixes the block's size and layout; the second writes every
// token straight into the block, sized once, so no token is staged. The wave
// writer (host/text_wave.h) gets the block from the host and hands it back.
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

  size_t rows() const { return rows_; }  // the most tokens any one column holds
  size_t columns() const { return perColumn_.size(); }
  // Offsets of all rows x columns points and one more, then every token.
  size_t block_size() const;

  // Second pass, into `block` of block_size() bytes: the columns again, in the
  // same order and with the same tokens. Points go column by column; a column
  // with fewer tokens than rows leaves the rest empty. end() writes the last
  // offset.
  void start(char* block);
  void write_column(const std::vector<std::string_view>& tokens);
  void end();

 private:
  std::vector<size_t> perColumn_;  // how many tokens each column holds
  size_t textBytes_ = 0;
  size_t rows_ = 0;

  char* block_ = nullptr;
  size_t point_ = 0;
  int64_t textAt_ = 0;
};

}  // namespace vardex
