/*
 * Owns every open document in one static map keyed by file ID. Lookups hand out plain pointers,
 * which stay good until remove_document() erases the entry; both ways of adding end in add().
 */
#include "store/registry.h"

#include <map>
#include <memory>

#include "host/whole_number.h"
#include "platform/files.h"

namespace vardex {

namespace {

// Ordered, so that closing every document goes by ascending file ID.
std::map<int64_t, std::unique_ptr<OpenDocument>>& documents() {
  static std::map<int64_t, std::unique_ptr<OpenDocument>> registry;
  return registry;
}

}  // namespace

OpenDocument* find_document(int64_t fileID) {
  const auto found = documents().find(fileID);
  return found == documents().end() ? nullptr : found->second.get();
}

OpenDocument* document_of(double fileID) { return find_document(file_key(fileID)); }

bool file_of_open_document(const char* path) {
  for (const auto& entry : documents())
    if (platform::same_file(path, entry.second->path())) return true;
  return false;
}

OpenDocument* first_document() {
  return documents().empty() ? nullptr : documents().begin()->second.get();
}

namespace {

int64_t add(std::unique_ptr<OpenDocument> document) {
  // Read before the move below, which leaves `document` null.
  const int64_t fileID = document->file_id();
  // Assigning to an ID already present would destroy that document, so the number must belong to
  // no other open one.
  documents()[fileID] = std::move(document);
  return fileID;
}

}  // namespace

int64_t add_document(XOP_FILE_REF stream, const char* path, xml::Doc doc) {
  return add(std::make_unique<OpenDocument>(stream, path, std::move(doc)));
}

int64_t add_document_without_file(xml::Doc doc) {
  const int number = platform::hold_number(-1);
  if (number < 0) return -1;
  std::unique_ptr<OpenDocument> document;
  try {
    document = std::make_unique<OpenDocument>(std::move(doc), number);
  } catch (...) {
    platform::release_number(number);  // once the document exists, it lets the number go
    throw;
  }
  return add(std::move(document));
}

// An absent ID is ignored; otherwise the erase runs ~OpenDocument, which frees the document before
// it closes the stream.
void remove_document(int64_t fileID) { documents().erase(fileID); }

}  // namespace vardex
