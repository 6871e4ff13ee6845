/*
 * Gathers a listing's cells in memory and hands them to the wave in a single write. Callers size
 * the wave first, then fill the parts, then finish. Each part records its own failure, and code()
 * combines them with the listing's own, so finish() decides between writing and cutting back from
 * one value.
 */
#include "listing/listing_rows.h"

#include "xml/worker_ranges.h"

namespace vardex {

int ListingPart::keep(int code) {
  if (code_ == 0) code_ = code;
  return code_;
}

int ListingPart::reserve(size_t rows) {
  if (code_ != 0) return code_;
  try {
    for (size_t column = 0; column < cells_->columns(); ++column)
      cells_->run(column, part_).reserve(rows);
  } catch (const std::bad_alloc&) {
    keep(NOMEM);
  }
  return code_;
}

int ListingPart::put_namespace(int column, const xmlNs* ns) {
  if (ns == nullptr || ns->href == nullptr) return code_;
  return put_composed(column, [ns](CellRun& run) {
    if (ns->prefix != nullptr && ns->prefix[0] != '\0') {
      run.append(text_of(ns->prefix));
      run.append('=');
    }
    run.append(text_of(ns->href));
  });
}

// row_ is the index of the current row and starts at -1, so row_ + 1 is the row count: after three
// rows it is 2 and each column is padded to 3 cells; a part without rows pads nothing.
void ListingPart::pad_all() {
  if (code_ != 0) return;
  try {
    for (size_t column = 0; column < cells_->columns(); ++column)
      pad(cells_->run(column, part_), static_cast<size_t>(row_ + 1));
  } catch (const std::bad_alloc&) {
    keep(NOMEM);
  }
}

ListingRows::ListingRows(TextWave& wave, CountInt columns, size_t parts)
    : wave_(wave), columns_(columns), cells_(static_cast<size_t>(columns), parts) {
  // Each part points at cells_, which is declared before parts_ and so is built first.
  parts_.reserve(parts);
  for (size_t i = 0; i < parts; ++i) parts_.emplace_back(cells_, i);
}

int ListingRows::keep(int code) {
  if (code_ == 0) code_ = code;
  return code_;
}

int ListingRows::code() const {
  if (code_ != 0) return code_;
  for (const ListingPart& part : parts_) {
    if (part.code() != 0) return part.code();
  }
  return 0;
}

int ListingRows::size_for(size_t rows) {
  // An empty listing leaves the wave as it was made.
  if (code_ != 0 || rows == 0) return code_;
  if (keep(wave_.resize(static_cast<CountInt>(rows), columns_)) != 0) return code_;
  sized_ = static_cast<CountInt>(rows);
  return code_;
}

int ListingRows::fill(const std::function<void()>& fill) {
  if (code() != 0) return code();
  try {
    fill();
  } catch (const std::bad_alloc&) {
    keep(NOMEM);
  }
  return code();
}

int ListingRows::finish() {
  // Still zero for an empty listing or when sizing failed, so there are no rows to write or cut
  // back.
  if (sized_ == 0) return code();
  if (code() == 0) {
    for (ListingPart& part : parts_) part.pad_all();
  }
  // keep(code()) copies a part's failure into code_, which the cut-back test below reads.
  if (keep(code()) == 0) keep(wave_.write_cells(cells_, run_on_workers));
  // Nothing was written: the wave goes back to no rows. A failed cut-back
  // leaves every row empty; the code is the first failure's either way.
  if (code_ != 0) wave_.resize(0, columns_);
  return code_;
}

}  // namespace vardex
