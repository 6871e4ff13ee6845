/*
 * Ties a document's lifetime to a descriptor number: either the open stream has that number or a
 * placeholder holds it, so the file ID stays taken.
 */
#include "store/open_document.h"

#include <cstdio>

#include "platform/files.h"

namespace vardex {

OpenDocument::OpenDocument(XOP_FILE_REF stream, std::string path, xml::Doc doc)
    : doc_(std::move(doc)), path_(std::move(path)), stream_(stream), fileID_(fileno(stream)) {}

OpenDocument::OpenDocument(xml::Doc doc, int heldNumber)
    : doc_(std::move(doc)),
      stream_(nullptr),
      fileID_(heldNumber),
      reservedDescriptor_(heldNumber) {}

OpenDocument::~OpenDocument() {
  doc_.reset();
  close_stream();
}

void OpenDocument::rewind_stream() {
  if (stream_ != nullptr) std::rewind(stream_);
}

int OpenDocument::close_stream() {
  release_file_id();
  if (stream_ == nullptr) return 0;
  const int code = XOPCloseFile(stream_);
  // Cleared whatever the code, so that the destructor's later call returns 0 instead of closing
  // twice.
  stream_ = nullptr;
  return code;
}

void OpenDocument::take_stream_again() {
  XOP_FILE_REF stream = nullptr;
  // A file replaced by a named pipe would keep the host waiting for a writer.
  if (stream_ == nullptr && platform::can_read_file(path_) &&
      XOPOpenFile(path_.c_str(), 0, &stream) == 0)
    stream_ = stream;
  // For example, a document with file ID 7 whose file reopens on descriptor 9 keeps 7 through a
  // placeholder.
  if (stream_ == nullptr || fileno(stream_) != fileID_) hold_file_id();
}

void OpenDocument::keep_for_retry() { hold_file_id(); }

void OpenDocument::hold_file_id() {
  // A second hold would overwrite the first number, and nothing could release it.
  if (reservedDescriptor_ < 0)
    reservedDescriptor_ = platform::hold_number(static_cast<int>(fileID_));
}

void OpenDocument::release_file_id() {
  platform::release_number(reservedDescriptor_);
  reservedDescriptor_ = -1;
}

}  // namespace vardex
