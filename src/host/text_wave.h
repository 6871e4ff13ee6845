// The one writer of the module's text waves: each wave a function fills is
// made afresh in the current data folder (replacing any wave of its name),
// sized and written here, and nowhere else. Two ways to fill it:
//  - as one text block handed over in one call, laid out by a ContentBlock
//    (M_xmlcontent, W_xmlerrors) or gathered cell by cell in a CellBlock (the
//    listings, W_xmlcontentnodes): a failure leaves every cell empty;
//  - cell by cell through one scratch Handle (the waves of a document read as
//    a stream, whose rows go to the wave in batches): a failure leaves the
//    cells written before it.
// A wave is made at its final size or resized once for it, never a row at a
// time: Igor keeps a wave's points column-major, so each change of the row
// count of a wave of several columns moves all its cells.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/XOP.h"
#include "host/cell_block.h"
#include "host/content_block.h"
#include "host/handle_ptr.h"

namespace vardex {

class TextWave {
 public:
  // Makes the wave `name` of `rows` rows and `columns` columns (0 columns: a
  // wave of one dimension). Returns 0 or the host's code.
  int make(const char* name, CountInt rows, CountInt columns);
  // Gives the wave `rows` rows of `columns` columns, every cell that stays
  // kept at its place.
  int resize(CountInt rows, CountInt columns);

  // Makes the scratch Handle the cells go through. Apart from make(), since
  // the functions make the two in the order their failures are known by.
  // Returns 0, or NOMEM when the host made none.
  int open_cells();
  // The cell (row, column) takes the bytes of `text`, which need no NUL.
  int put(IndexInt row, IndexInt column, std::string_view text);
  // The same for a C string (null: empty).
  int put(IndexInt row, IndexInt column, const char* text) {
    return put(row, column, text != nullptr ? std::string_view(text) : std::string_view());
  }
  // The text of the cell (row, column), through the scratch Handle.
  int get(IndexInt row, IndexInt column, std::string& text);

  // The wave's text block, sized to `layout`'s block_size(), which starts
  // writing into it; close_block() ends it and gives it to the wave. The wave
  // must have `layout`'s rows and columns.
  int open_block(ContentBlock& layout);
  int close_block(ContentBlock& layout);

  // Every cell of `cells`, whose runs are all filled, in one block; the wave
  // must have its rows and columns. Each run is let go once copied. The runs
  // are copied by `each`(count, copy), which calls copy(i) once for each i in
  // [0, count), on this thread or on others (returning once all are done).
  using RunEach = std::function<void(size_t, const std::function<void(size_t)>&)>;
  int write_cells(CellBlock& cells, const RunEach& each = one_after_another);

  static void one_after_another(size_t count, const std::function<void(size_t)>& copy);

 private:
  // The wave's text block from the host, made `size` bytes.
  int receive_block(size_t size);
  int hand_over_block();

  waveHndl wave_ = nullptr;
  HandlePtr scratch_;
  HandlePtr textData_;
};

}  // namespace vardex
