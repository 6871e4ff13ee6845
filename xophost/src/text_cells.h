// The texts of a text wave's cells as Igor keeps them: one block of bytes for
// the whole wave and a table saying where each cell's text lies in it, in
// Igor's point order. A cell costs its slot in the table and its bytes, not
// an object and an allocation of its own, so the stand-in keeps a wave of
// millions of cells in what Igor would; a text block handed over whole
// (SetTextWaveData) becomes the wave's in one copy.
//
// A cell written again leaves its old bytes unused unless the new text fits
// them or they end the block; once the unused bytes outweigh the used ones,
// the block is rewritten in point order, so rewriting costs linear time in
// all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace xophost::detail {

class TextCells {
 public:
  // Throws std::bad_alloc when memory runs out.
  explicit TextCells(size_t cells);
  ~TextCells() { std::free(bytes_); }
  TextCells(const TextCells&) = delete;
  TextCells& operator=(const TextCells&) = delete;

  size_t size() const { return spans_.size(); }
  // The bytes of every cell together.
  size_t text_bytes() const { return used_; }
  std::string_view at(size_t cell) const {
    const Span& span = spans_[cell];
    return {bytes_ + span.begin, static_cast<size_t>(span.size)};
  }
  // False when memory ran out; the cell is then unchanged.
  bool set(size_t cell, const char* text, size_t size);
  // Every cell from a text block of Igor's mode 2 whose offsets the caller
  // has checked: `cells` + 1 offsets, then the texts in point order. False
  // when memory ran out; the cells are then unchanged.
  bool take_block(const char* block, size_t blockSize);

  // `cells` cells, those below it kept, new ones empty.
  void resize(size_t cells);
  // `cells` cells laid out anew: place(keep) calls keep(from, to) for each
  // cell that moves from point `from` to point `to`; the rest are empty.
  template <typename Place>
  void regroup(size_t cells, Place place) {
    std::vector<Span> spans(cells);
    place([&](size_t from, size_t to) { spans[to] = std::exchange(spans_[from], Span{}); });
    for (const Span& dropped : spans_) used_ -= dropped.size;
    spans_.swap(spans);
  }

 private:
  struct Span {
    uint64_t begin = 0;
    uint64_t size = 0;
  };

  // Room for `more` bytes at the block's end.
  bool reserve(size_t more);
  // Rewrites the block with the cells' bytes alone, in point order, when the
  // unused bytes outweigh them.
  void compact_if_sparse();

  std::vector<Span> spans_;
  // malloc'd, so a large block grows in place; never null, so the text of an
  // empty cell may be copied from like any other.
  char* bytes_ = nullptr;
  size_t end_ = 0;  // the block's bytes written so far
  size_t capacity_ = 0;
  size_t used_ = 0;  // of the bytes written, those some cell holds
};

}  // namespace xophost::detail
