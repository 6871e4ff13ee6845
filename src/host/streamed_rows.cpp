/*
 * Gathers rows in one flat vector, width_ cells to a row, and moves them to a text wave batch by
 * batch. The caller fills the cells from add_row(), then calls flush_when_full() before adding
 * another row, and finish() at the end. Rows below base_ are in the wave, later ones in the batch.
 * The first host error stays in code_ and stops further writing.
 */
#include "host/streamed_rows.h"

#include <algorithm>
#include <utility>

namespace vardex {

StreamedRows::StreamedRows(const char* name, CountInt columns, Shown shown)
    : name_(name),
      columns_(columns),
      width_(columns > 0 ? static_cast<size_t>(columns) : 1),
      shown_(std::move(shown)) {}

// The pointer holds only until the next add_row(), whose resize may move the cells.
std::string* StreamedRows::add_row() {
  if (used_ + width_ > batch_.size()) batch_.resize(used_ + width_);
  std::string* cells = &batch_[used_];
  for (size_t column = 0; column < width_; ++column) cells[column].clear();
  used_ += width_;
  return cells;
}

int StreamedRows::put_path(size_t row, const std::string& path) {
  const size_t length = shown_ ? shown_(path) : path.size();
  const char* text = path.c_str();
  // A shortened cell can't give its path back, so the whole one is kept for later corrections.
  if (length < path.size()) {
    wholePaths_[row] = path;
    scratch_.assign(path, 0, length);
    text = scratch_.c_str();
  } else {
    wholePaths_.erase(row);
  }
  return wave_.put(static_cast<IndexInt>(row), 0, text);
}

// With base_ 100 and width_ 3, correcting rows 98 to 101 edits batch cells 0 and 3 for rows 100
// and 101, and rewrites rows 98 and 99 through the wave.
int StreamedRows::correct(size_t first, size_t end, size_t offset) {
  if (code_ != 0) return code_;
  static const std::string kFirst = "[1]";
  for (size_t row = std::max(first, base_); row < end; ++row)
    batch_[(row - base_) * width_].insert(offset, kFirst);
  std::string path;
  for (size_t row = first; row < std::min(end, base_); ++row) {
    if (const auto whole = wholePaths_.find(row); whole != wholePaths_.end()) {
      path = whole->second;
    } else if ((code_ = wave_.get(static_cast<IndexInt>(row), 0, path)) != 0) {
      return code_;
    }
    path.insert(offset, kFirst);
    if ((code_ = put_path(row, path)) != 0) return code_;
  }
  return 0;
}

int StreamedRows::flush() {
  if (code_ != 0) return code_;
  const size_t count = used_ / width_;
  if (!made_) {
    // Made with no rows and no columns when the listing stays empty.
    capacity_ = std::max(expected_, count);
    const CountInt rows = static_cast<CountInt>(capacity_);
    if ((code_ = wave_.make(name_, rows, rows > 0 ? columns_ : 0)) != 0) return code_;
    if ((code_ = wave_.open_cells()) != 0) return code_;
    made_ = true;
  }
  if (count == 0) return 0;
  if (base_ + count > capacity_) {
    // A capacity of 100 with 90 rows written and 30 waiting becomes 200, the larger of 200 and
    // 120.
    capacity_ = std::max(2 * capacity_, base_ + count);
    if ((code_ = wave_.resize(static_cast<CountInt>(capacity_), columns_)) != 0) return code_;
  }
  for (size_t i = 0; i < count; ++i) {
    const size_t row = base_ + i;
    const std::string* cells = &batch_[i * width_];
    if ((code_ = put_path(row, cells[0])) != 0) return code_;
    for (size_t column = 1; column < width_; ++column) {
      // The wave's new cells are empty already: an empty one costs no call.
      if (cells[column].empty()) continue;
      const IndexInt at = static_cast<IndexInt>(column);
      if ((code_ = wave_.put(static_cast<IndexInt>(row), at, cells[column].c_str())) != 0)
        return code_;
    }
  }
  base_ += count;
  used_ = 0;
  batchBytes_ = 0;
  return 0;
}

int StreamedRows::flush_when_full() {
  const std::string* row = &batch_[used_ - width_];
  // The 32 added per cell makes rows of empty cells fill a batch too.
  for (size_t column = 0; column < width_; ++column) batchBytes_ += row[column].size() + 32;
  return batchBytes_ >= kBatchBytes ? flush() : code_;
}

int StreamedRows::finish() {
  if (flush() != 0) return code_;
  // The batch's cells and the whole paths are not needed past the last
  // batch; their room goes before the caller makes its other waves.
  std::vector<std::string>().swap(batch_);
  std::unordered_map<size_t, std::string>().swap(wholePaths_);
  std::string().swap(scratch_);
  // Spare rows are cut off; with none written, the columns go as well.
  if (base_ != capacity_)
    code_ = wave_.resize(static_cast<CountInt>(base_), base_ > 0 ? columns_ : 0);
  return code_;
}

void StreamedRows::discard() {
  used_ = 0;
  if (made_ && code_ == 0) wave_.resize(0, 0);
}

}  // namespace vardex
