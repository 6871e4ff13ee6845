// The rows of a listing whose length is known only at its end: a document
// read as a stream. Rows gather in the module and go to the wave in batches
// of a bounded size, so the module never holds more than one batch; the wave
// is made with the first batch, at the size expected when one is told, grows
// geometrically past it and is trimmed once at the end. Cell 0 of each row
// holds a node path that a later sibling may correct (xml/stream_paths.h), in
// the batch or in the wave.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/text_wave.h"

namespace vardex {

// A batch of a stream's rows or tokens is handed to the host once its text
// reaches this size; the module holds no more than one.
constexpr size_t kBatchBytes = size_t{4} << 20;

class StreamedRows {
 public:
  // How much of a whole path its cell shows (a prefix of it).
  using Shown = std::function<size_t(std::string_view)>;

  // Rows of `columns` cells for the wave `name` (0 columns: a wave of one
  // dimension, one cell a row). An empty listing makes the wave with no rows
  // and no columns.
  StreamedRows(const char* name, CountInt columns, Shown shown);

  // The listing will likely have `rows` rows: the wave is made with as many.
  void expect(size_t rows) { expected_ = rows; }
  // Whether the wave is made (expect() counts no more).
  bool made() const { return made_; }

  // The cells of the next row, empty, to be filled.
  std::string* add_row();
  size_t rows() const { return base_ + used_ / width_; }

  // Rows [first, end) take "[1]" at byte `offset` of their path. Returns 0 or
  // the host's code.
  int correct(size_t first, size_t end, size_t offset);

  // After each row: sends the batch to the wave once it is large enough.
  int flush_when_full();
  // The listing is complete: the rest goes to the wave, which is trimmed,
  // and the batch's room is freed.
  int finish();
  // The listing is void (a document malformed past the first batch): a wave
  // already made is left with no rows.
  void discard();

 private:
  int flush();
  int put_path(size_t row, const std::string& path);

  const char* name_;
  CountInt columns_;
  size_t width_;
  Shown shown_;
  TextWave wave_;
  bool made_ = false;
  int code_ = 0;
  size_t base_ = 0;      // rows already in the wave
  size_t capacity_ = 0;  // rows the wave has
  size_t expected_ = 0;
  size_t batchBytes_ = 0;
  // The batch: its first used_ cells. Cells past them are kept with their
  // room, so that a batch after the first allocates nothing.
  std::vector<std::string> batch_;
  size_t used_ = 0;
  // The whole paths of rows in the wave whose cells show less of them.
  std::unordered_map<size_t, std::string> wholePaths_;
  std::string scratch_;
};

}  // namespace vardex
