/*
 * Ends open documents in an order that keeps a failed save repeatable: the stream closes first,
 * then the save runs, and only success removes the document from the registry. Both loops ask for
 * first_document() afresh on each pass, so each pass must remove that document or return.
 */
#include "store/close_document.h"

#include "store/registry.h"
#include "store/save_document.h"

namespace vardex {

int save_and_close(OpenDocument& document) {
  if (const int code = refuse_without_file(document, "XMLclosefile")) return code;
  // The descriptor the stream frees is there for the save to use.
  document.rewind_stream();
  int code = document.close_stream();
  if (code == 0) code = save_document(document, "XMLclosefile");
  if (code != 0) {
    document.keep_for_retry();
    return code;
  }
  remove_document(document.file_id());
  return 0;
}

int close_without_saving(OpenDocument& document) {
  const int code = document.close_stream();
  // Destroys the document, so `document` must not be used after this.
  remove_document(document.file_id());
  return code;
}

int save_and_close_all() {
  while (OpenDocument* document = first_document()) {
    if (!document->has_file()) {
      close_without_saving(*document);  // nothing to save it to
    } else if (const int code = save_and_close(*document)) {
      return code;
    }
  }
  return 0;
}

int close_all_without_saving() {
  int code = 0;
  while (OpenDocument* document = first_document()) code = close_without_saving(*document);
  return code;
}

}  // namespace vardex
