// Closing open documents, with or without saving them first.
#pragma once

#include "store/open_document.h"

namespace vardex {

// Closes the holding stream and saves; the document is removed only once both
// worked. A document without a file is refused (refuse_without_file) and
// stays. After a failure the document stays for a retry (see keep_for_retry)
// and the code is returned.
int save_and_close(OpenDocument& document);

// Frees the document, closes its stream and removes it; returns the code of
// the stream's close.
int close_without_saving(OpenDocument& document);

// Saves and closes every document in ascending file ID order and stops at the
// first that fails: those before it are saved and gone, those after it
// untouched. One without a file is closed without saving. Returns 0 or that
// document's code.
int save_and_close_all();

// Frees every document and closes every holding stream, in ascending file ID
// order. Nothing is written to any file. Returns the code of the last stream
// close (0 when none was open).
int close_all_without_saving();

}  // namespace vardex
