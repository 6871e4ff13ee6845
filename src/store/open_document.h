// One open document: the document itself, the path it is saved to, the stream
// held open on that file from opening to closing (closed only while a save
// replaces the file), and the file ID the host knows it by (the descriptor
// number of the stream it was opened with). A document read from a string has
// no file: no path, no stream, and a placeholder holds its file ID's number
// from the start, as for the retry rule.
#pragma once

#include <cstdint>
#include <string>

#include "host/XOP.h"
#include "xml/xml_ptr.h"

namespace vardex {

class OpenDocument {
 public:
  // Takes `stream`, open on `path`, and the document read from it or made for it.
  OpenDocument(XOP_FILE_REF stream, std::string path, xml::Doc doc);
  // Takes a document without a file and `heldNumber`, a descriptor number a
  // placeholder holds (platform::hold_number), which becomes its file ID.
  OpenDocument(xml::Doc doc, int heldNumber);
  // Frees the document and closes the stream (or lets the held file ID go).
  ~OpenDocument();
  OpenDocument(const OpenDocument&) = delete;
  OpenDocument& operator=(const OpenDocument&) = delete;

  int64_t file_id() const { return fileID_; }
  xmlDoc* doc() const { return doc_.get(); }
  const std::string& path() const { return path_; }
  bool has_file() const { return !path_.empty(); }

  // Puts the holding stream back at its start, as the host expects of a file
  // about to be written or closed; nothing happens once the stream is closed.
  void rewind_stream();

  bool stream_open() const { return stream_ != nullptr; }

  // Closes the holding stream, or lets go of the held file ID, and returns the
  // host's code for the close. The stream is never closed twice.
  int close_stream();

  // Opens the holding stream on the path again, after close_stream. The file
  // ID stays the document's: where the new stream's descriptor has another
  // number, or the stream does not open, a placeholder holds the file ID's
  // number, as for the retry rule.
  void take_stream_again();

  // The retry rule. After a close with saving fails, at the stream's close or
  // at the save, the document stays registered with its file ID so that the
  // save can be tried again, but its stream is closed for good (a failed
  // close closes it too). Called once the stream is closed, this has a
  // placeholder hold the file ID's descriptor number, so that no later
  // stream, and so no other document, is given the same file ID.
  void keep_for_retry();

  // A save needs one descriptor. While a placeholder holds the file ID, `use`
  // runs with the placeholder's descriptor free, and the number is held again
  // after it, whatever `use` does.
  template <typename Use>
  auto with_descriptor_free(Use use) {
    struct HeldAgain {
      OpenDocument& document;
      bool held;
      ~HeldAgain() {
        if (held) document.keep_for_retry();
      }
    } heldAgain{*this, reservedDescriptor_ >= 0};
    release_file_id();
    return use();
  }

 private:
  void hold_file_id();
  void release_file_id();

  xml::Doc doc_;
  std::string path_;
  XOP_FILE_REF stream_;  // null once closed
  int64_t fileID_;
  int reservedDescriptor_ = -1;  // the placeholder, while the stream is closed
};

}  // namespace vardex
