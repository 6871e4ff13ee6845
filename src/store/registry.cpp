#include "store/registry.h"

#include <cstdio>

#include "platform/files.h"

Registry& allXMLfiles() {
  static Registry registry;
  return registry;
}

igorXMLfile* find_document(int64_t key) {
  Registry& registry = allXMLfiles();
  const auto found = registry.find(key);
  return found == registry.end() ? nullptr : &found->second;
}

int64_t store_document(XOP_FILE_REF stream, const char* path, xml::Doc doc) {
  igorXMLfile record;
  record.fileRef = stream;
  std::snprintf(record.fullPath, sizeof record.fullPath, "%s", path);
  record.doc = std::move(doc);
  const int64_t key = fileno(stream);
  allXMLfiles().insert_or_assign(key, std::move(record));
  return key;
}

void remove_document(int64_t key) { allXMLfiles().erase(key); }

int close_document_stream(igorXMLfile& record) {
  release_file_id(record);
  if (record.fileRef == nullptr) return 0;
  const int code = XOPCloseFile(record.fileRef);
  record.fileRef = nullptr;
  return code;
}

int close_all_without_saving() {
  int code = 0;
  for (auto& [key, record] : allXMLfiles()) {
    record.doc.reset();
    code = close_document_stream(record);
  }
  allXMLfiles().clear();
  return code;
}

void reserve_file_id(igorXMLfile& record, int64_t key) {
  record.fileRef = nullptr;
  if (record.reservedDescriptor < 0)
    record.reservedDescriptor = platform::hold_number(static_cast<int>(key));
}

void release_file_id(igorXMLfile& record) {
  platform::release_number(record.reservedDescriptor);
  record.reservedDescriptor = -1;
}
