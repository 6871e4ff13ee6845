/*
 * Keeps the texts as spans into one malloc'd block, where end_ marks the bytes written and used_
 * counts those that cells still hold. set() writes in place where it can and otherwise at the end;
 * set() and resize() then let compact_if_sparse() drop the unused bytes. Writing or compacting may
 * move the block, so a view from at() lasts only until the next change.
 */
#include "text_cells.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace xophost::detail {

namespace {

// Below this many unused bytes a block is not worth rewriting.
constexpr size_t kSlack = size_t{1} << 16;

// Copied out because the block need not be aligned for int64_t.
int64_t offset_at(const char* block, size_t index) {
  int64_t offset = 0;
  std::memcpy(&offset, block + index * sizeof offset, sizeof offset);
  return offset;
}

}  // namespace

TextCells::TextCells(size_t cells)
    : spans_(cells), bytes_(static_cast<char*>(std::malloc(1))), capacity_(1) {
  if (bytes_ == nullptr) throw std::bad_alloc();
}

bool TextCells::reserve(size_t more) {
  if (capacity_ - end_ >= more) return true;
  const size_t capacity = std::max({capacity_ * 2, end_ + more, size_t{256}});
  char* grown = static_cast<char*>(std::realloc(bytes_, capacity));
  if (grown == nullptr) return false;
  bytes_ = grown;
  capacity_ = capacity;
  return true;
}

bool TextCells::set(size_t cell, const char* text, size_t size) {
  Span& span = spans_[cell];
  if (size <= span.size || span.begin + span.size == end_) {
    // In its own place: over the old text, or at the block's end where the
    // old text ends it.
    if (span.begin + span.size == end_) {
      // Stepping back makes reserve() count from the cell's start: growing a last cell from 10
      // bytes to 12 needs only 2 more.
      end_ = span.begin;
      if (!reserve(size)) {
        end_ += span.size;
        return false;
      }
      end_ += size;
    }
    std::memmove(bytes_ + span.begin, text, size);
  } else {
    if (!reserve(size)) return false;
    std::memcpy(bytes_ + end_, text, size);
    span.begin = end_;
    end_ += size;
  }
  used_ = used_ - span.size + size;
  span.size = size;
  compact_if_sparse();
  return true;
}

bool TextCells::take_block(const char* block, size_t blockSize) {
  const size_t tableBytes = (spans_.size() + 1) * sizeof(int64_t);
  const size_t texts = blockSize - tableBytes;
  // malloc(0) may return null, which would pass for a lack of memory.
  char* bytes = static_cast<char*>(std::malloc(std::max<size_t>(texts, 1)));
  if (bytes == nullptr) return false;
  std::memcpy(bytes, block + tableBytes, texts);
  std::free(bytes_);
  bytes_ = bytes;
  end_ = capacity_ = used_ = texts;
  for (size_t cell = 0; cell < spans_.size(); ++cell) {
    // Offsets count from the start of the table: with 2 cells it takes 24 bytes, so offset 24
    // becomes begin 0.
    const int64_t begin = offset_at(block, cell);
    spans_[cell] = {static_cast<uint64_t>(begin) - tableBytes,
                    static_cast<uint64_t>(offset_at(block, cell + 1) - begin)};
  }
  return true;
}

void TextCells::resize(size_t cells) {
  for (size_t cell = cells; cell < spans_.size(); ++cell) used_ -= spans_[cell].size;
  spans_.resize(cells);
  compact_if_sparse();
}

void TextCells::compact_if_sparse() {
  const size_t unused = end_ - used_;
  // Both bounds must be passed: 1,000 used bytes still tolerate 65,535 unused ones, and 100,000
  // used tolerate 100,000.
  if (unused <= used_ || unused < kSlack) return;
  char* bytes = static_cast<char*>(std::malloc(std::max<size_t>(used_, 1)));
  if (bytes == nullptr) return;  // the sparse block still serves
  size_t at = 0;
  for (Span& span : spans_) {
    std::memcpy(bytes + at, bytes_ + span.begin, span.size);
    span.begin = at;
    at += span.size;
  }
  std::free(bytes_);
  bytes_ = bytes;
  end_ = capacity_ = used_;
}

}  // namespace xophost::detail
