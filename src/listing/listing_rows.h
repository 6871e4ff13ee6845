// The rows of a listing, written into its wave: the wave is sized once for
// every row of the listing, then each row's cells are written through the
// wave's scratch handle. The first host operation that fails is remembered;
// every later operation is skipped and reports that same code, and finish()
// leaves the wave with the rows begun before the failure, so a listing ends at
// its first failure with the rows written so far in the wave.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "host/text_wave.h"

namespace vardex {

class ListingRows {
 public:
  // Rows of `columns` cells in `wave`, made with 0 rows, its cells open.
  ListingRows(TextWave& wave, CountInt columns) : wave_(wave), columns_(columns) {}

  // Gives the wave all `rows` rows at once, before the first row is written.
  int size_for(size_t rows);
  // The cells written next belong to the next row.
  void add_row() { ++row_; }

  // The cell (row, column) takes `text` (null: empty).
  int put(int column, const char* text);
  int put(int column, const xmlChar* text) {
    return put(column, reinterpret_cast<const char*>(text));
  }

  // The namespace cell: "prefix=URI", or the URI alone for an absent or empty
  // prefix. Left empty, and nothing done, for no namespace or a namespace
  // without a URI.
  int put_namespace(int column, const xmlNs* ns);

  // A cell composed of pieces: start() empties the text, append() adds to it,
  // put_composed() stores it. Composing happens in the module, so a cell of
  // many pieces costs two host operations, not one per piece.
  void start() { composed_.clear(); }
  void append(const xmlChar* text);
  void append(char byte) { composed_ += byte; }
  int put_composed(int column) { return put(column, composed_.c_str()); }

  int code() const { return code_; }
  // The listing is over. After a failure the rows past those begun are
  // dropped, as a wave grown row by row would never have had them. Returns
  // the first failure's code, or 0.
  int finish();

 private:
  int keep(int code);

  TextWave& wave_;
  CountInt columns_;
  CountInt sized_ = 0;  // the rows the wave was given
  IndexInt row_ = -1;
  int code_ = 0;
  std::string composed_;
};

}  // namespace vardex
