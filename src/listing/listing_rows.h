// The one way the listings write their waves: grow the wave by one row, then
// fill that row's cells through one scratch handle. The first host operation
// that fails is remembered; every later operation is skipped and reports that
// same code, so a listing ends at its first failure with the rows written so
// far left in the wave.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "host/XOP.h"

namespace vardex {

class ListingRows {
 public:
  // Rows of `columns` cells in `wave`, written through `scratch`, which the
  // caller owns.
  ListingRows(waveHndl wave, CountInt columns, Handle scratch)
      : wave_(wave), columns_(columns), scratch_(scratch) {}

  // Adds one row of empty cells after the last one; the cells written next
  // belong to it. Reads the wave's sizes and resizes it, type kept; the wave
  // was made by the listing, so the sizes beyond the columns stay 0.
  int add_row();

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

 private:
  int keep(int code);

  waveHndl wave_;
  CountInt columns_;
  Handle scratch_;
  IndexInt row_ = -1;
  int code_ = 0;
  std::string composed_;
};

}  // namespace vardex
