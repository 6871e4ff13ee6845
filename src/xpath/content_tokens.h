// The tokens of every selected node, kept in the order M_xmlcontent's text
// block holds them (node 0's tokens, then node 1's, ...), and the block itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/XOP.h"

namespace vardex {

class ContentTokens {
 public:
  // Appends one node's tokens as the next column.
  void add_node(const std::vector<std::string_view>& tokens);

  size_t rows() const { return rows_; }  // the most tokens any one node gave
  size_t columns() const { return perNode_.size(); }
  // Offsets of all rows x columns points and one more, then every token.
  size_t block_size() const;
  // Writes the block into `block`, which holds block_size() bytes. Points go
  // column by column; a node with fewer tokens than rows leaves the rest empty.
  void write_block(char* block) const;
  // Gives `wave`, a new text wave of rows() rows and columns() columns, its
  // text in one piece through its text block, sized once to exactly what it
  // holds. Returns 0 or the host's code.
  int fill(waveHndl wave) const;

 private:
  std::string text_;              // every token back to back
  std::vector<int64_t> lengths_;  // every token's length, node by node
  std::vector<size_t> perNode_;   // how many tokens each node gave
  size_t rows_ = 0;
};

}  // namespace vardex
