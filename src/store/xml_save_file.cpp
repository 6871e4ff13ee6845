// XMLSAVEFILE: writes an open document to its file and leaves it open.
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "store/registry.h"
#include "store/save_document.h"

using namespace vardex;

extern "C" int XMLSAVEFILE(XMLfileSaveStruct* p) {
  OpenDocument* document = document_of(p->fileID);
  if (document == nullptr) return FILEID_NOT_VALID;
  if (const int code = refuse_without_file(*document, "XMLsavefile")) return code;
  // Windows cannot replace a file that a stream holds open without delete
  // sharing, and XOPOpenFile opens the holding stream so, in Igor as in the
  // stand-in host. On every system alike, the save runs with the holding
  // stream closed, using the descriptor it frees, and the stream is taken
  // again afterwards under the same file ID. A close that fails stops the
  // save, and the document is kept as after a failed close with saving.
  const bool holding = document->stream_open();
  int code = 0;
  if (holding) {
    document->rewind_stream();
    code = document->close_stream();
  }
  if (code == 0) {
    code = save_document(*document, "XMLsavefile");
    if (holding) document->take_stream_again();
  } else {
    document->keep_for_retry();
  }
  return code;
}
