#include "listing/listing_rows.h"

namespace vardex {

int ListingRows::keep(int code) {
  if (code_ == 0) code_ = code;
  return code_;
}

int ListingRows::size_for(size_t rows) {
  // An empty listing leaves the wave as it was made.
  if (code_ != 0 || rows == 0) return code_;
  if (keep(wave_.resize(static_cast<CountInt>(rows), columns_)) != 0) return code_;
  sized_ = static_cast<CountInt>(rows);
  try {
    for (size_t column = 0; column < cells_.columns(); ++column) cells_.run(column).reserve(rows);
  } catch (const std::bad_alloc&) {
    keep(NOMEM);
  }
  return code_;
}

int ListingRows::put_namespace(int column, const xmlNs* ns) {
  if (ns == nullptr || ns->href == nullptr) return code_;
  return put_composed(column, [ns](CellRun& run) {
    if (ns->prefix != nullptr && ns->prefix[0] != '\0') {
      run.append(text_of(ns->prefix));
      run.append('=');
    }
    run.append(text_of(ns->href));
  });
}

int ListingRows::finish() {
  if (sized_ == 0) return code_;
  if (code_ == 0) {
    try {
      for (size_t column = 0; column < cells_.columns(); ++column)
        pad(cells_.run(column), static_cast<size_t>(sized_));
    } catch (const std::bad_alloc&) {
      keep(NOMEM);
    }
    if (code_ == 0) keep(wave_.write_cells(cells_));
  }
  // Nothing was written: the wave goes back to no rows. A failed cut-back
  // leaves every row empty; the code is the first failure's either way.
  if (code_ != 0) wave_.resize(0, columns_);
  return code_;
}

}  // namespace vardex
