// The registry of open documents: one process-wide ordered map from file ID to
// record. A file ID is the descriptor number of the record's holding stream.
#pragma once

#include <cstdint>
#include <map>

#include "host/XOP.h"
#include "xml_ptr.h"

struct igorXMLfile {
  // The holding stream, open on the document's file from opening to closing.
  // Null once a failed close-with-saving has closed it; the record then keeps
  // its document so the save can be retried, and the stream is never touched
  // again.
  XOP_FILE_REF fileRef = nullptr;
  char fullPath[MAX_PATH_LEN + 1] = {};  // POSIX path the document is saved to
  xml::Doc doc;
  // While fileRef is null, this descriptor (a placeholder) keeps the record's
  // file ID from being handed to another stream; a save of the record may
  // borrow it (see save_document).
  int reservedDescriptor = -1;
};

using Registry = std::map<int64_t, igorXMLfile>;

Registry& allXMLfiles();

// The record under `key`, or null. Looking up never adds a record.
igorXMLfile* find_document(int64_t key);

// Stores a record of the document, its holding stream and its path under the
// stream's descriptor number, and returns that number (the file ID).
int64_t store_document(XOP_FILE_REF stream, const char* path, xml::Doc doc);

void remove_document(int64_t key);

// Closes the record's holding stream (or releases its reserved file ID) and
// returns the host's code for the close. The stream is never closed twice.
int close_document_stream(igorXMLfile& record);

// After the holding stream of the record under `key` was closed while the
// record stays registered: holds the file ID's descriptor number so no later
// stream, and so no other document, is given the same file ID.
void reserve_file_id(igorXMLfile& record, int64_t key);
// Lets the held number go (nothing happens when none is held).
void release_file_id(igorXMLfile& record);

// Frees every document and closes every holding stream, in ascending file ID
// order, then empties the registry. Nothing is written to any file. Returns the
// code of the last stream close (0 when the registry was empty).
int close_all_without_saving();
