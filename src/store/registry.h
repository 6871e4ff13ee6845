// The registry of open documents, by file ID.
#pragma once

#include <cstdint>

#include "host/XOP.h"
#include "store/open_document.h"
#include "xml/xml_ptr.h"

namespace vardex {

// The open document of `fileID`, or null. Looking up never adds one.
OpenDocument* find_document(int64_t fileID);

// The open document a function's fileID argument names, or null. The function
// then answers FILEID_NOT_VALID, and the function table's edge prints the
// function's own line for it.
OpenDocument* document_of(double fileID);

// Whether the file at `path` is an open document's file, by any of its names.
bool file_of_open_document(const char* path);

// The open document of the lowest file ID, or null when none is open.
OpenDocument* first_document();

// Registers the document with its holding stream and its path, and returns
// its file ID.
int64_t add_document(XOP_FILE_REF stream, const char* path, xml::Doc doc);

// Registers a document that has no file under a file ID that a placeholder
// holds, so that no stream, and so no other document, gets it while the
// document is open. Returns the file ID, or -1 when no number could be held.
int64_t add_document_without_file(xml::Doc doc);

// Frees the document of `fileID` and closes its stream, ignoring the code.
void remove_document(int64_t fileID);

}  // namespace vardex
