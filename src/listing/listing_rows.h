// The rows of a listing, written into its wave: the wave is sized once for
// every row of the listing, each row's cells gather in the module, column by
// column (host/cell_block.h), and finish() hands the whole text block to the
// wave in one call. A large listing is gathered in parts, each the rows of
// one range, filled by a worker of its own (xml/worker_ranges.h) without a
// host call; finish() is made on the calling thread.
//
// The first failure is remembered (running out of memory, or a host
// operation); every later operation of its part is skipped and reports that
// same code, and finish() then writes nothing and cuts the wave back to no
// rows, so a failed listing leaves an empty wave.
#pragma once

#include <libxml/tree.h>

#include <functional>
#include <new>
#include <string_view>
#include <vector>

#include "host/cell_block.h"
#include "host/text_wave.h"

namespace vardex {

// The text of libxml2's `text` (null: empty), for a composed cell.
inline std::string_view text_of(const xmlChar* text) {
  return text != nullptr ? std::string_view(reinterpret_cast<const char*>(text))
                         : std::string_view();
}

// The rows of one range of a listing, in order. On a cache line of its own,
// since its row count changes with every row.
class alignas(64) ListingPart {
 public:
  ListingPart(CellBlock& cells, size_t part) : cells_(&cells), part_(part) {}

  // Room for `rows` rows in every column, taken once where they are known.
  int reserve(size_t rows);
  // The cells written next belong to the next row; a cell not written stays
  // empty.
  void add_row() { ++row_; }

  // The cell (row, column) takes `text` (null: empty).
  int put(int column, std::string_view text) {
    return guarded(column, [text](CellRun& run) { run.put(text); });
  }
  int put(int column, const char* text) {
    return put(column, text != nullptr ? std::string_view(text) : std::string_view());
  }
  int put(int column, const xmlChar* text) { return put(column, text_of(text)); }

  // The namespace cell: "prefix=URI", or the URI alone for an absent or empty
  // prefix. Left empty for no namespace or a namespace without a URI.
  int put_namespace(int column, const xmlNs* ns);

  // A cell composed of pieces, appended straight into its column by
  // `compose`(CellRun&), which calls append() alone.
  template <typename Compose>
  int put_composed(int column, Compose compose) {
    return guarded(column, [&](CellRun& run) {
      compose(run);
      run.end_cell();
    });
  }

  int code() const { return code_; }

 private:
  friend class ListingRows;
  int keep(int code);
  // Runs `write`(run) on the column's run once the cells of the rows before
  // this one are there; running out of memory is the part's failure.
  template <typename Write>
  int guarded(int column, Write write);
  // Empty cells up to `cells`: those of the rows that left the column out.
  static void pad(CellRun& run, size_t cells) {
    while (run.cells() < cells) run.end_cell();
  }
  // Every column padded to the part's rows.
  void pad_all();

  CellBlock* cells_;
  size_t part_;
  IndexInt row_ = -1;
  int code_ = 0;
};

class ListingRows {
 public:
  // Rows of `columns` cells in `wave`, made with 0 rows, gathered in `parts`
  // parts in row order.
  ListingRows(TextWave& wave, CountInt columns, size_t parts = 1);

  // Gives the wave all `rows` rows at once, before the first row is written.
  int size_for(size_t rows);
  ListingPart& part(size_t i) { return parts_[i]; }

  // Runs `fill`(); running out of memory in it is the listing's failure, as is
  // any failure of a part. Returns the first failure's code, or 0.
  int fill(const std::function<void()>& fill);

  // The listing's first failure: its own, else that of the first part that
  // failed; 0 for none.
  int code() const;
  // The listing is over: every cell goes to the wave in one block. Returns the
  // first failure's code, or 0.
  int finish();

 private:
  int keep(int code);

  TextWave& wave_;
  CountInt columns_;
  CellBlock cells_;
  std::vector<ListingPart> parts_;
  CountInt sized_ = 0;  // the rows the wave was given
  int code_ = 0;
};

template <typename Write>
int ListingPart::guarded(int column, Write write) {
  if (code_ != 0) return code_;
  try {
    CellRun& run = cells_->run(static_cast<size_t>(column), part_);
    pad(run, static_cast<size_t>(row_));
    write(run);
  } catch (const std::bad_alloc&) {
    keep(NOMEM);
  }
  return code_;
}

}  // namespace vardex
