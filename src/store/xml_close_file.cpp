// XMLcloseFile: closes one document, or all of them (file ID -1), saving each
// first unless toSave is zero.
#include <libxml/globals.h>

#include <cstdio>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/whole_number.h"
#include "store/registry.h"
#include "store/save_document.h"

namespace {

constexpr int64_t kAllDocuments = -1;

// Closes the holding stream and saves; the record is removed only once both
// worked. The descriptor the stream frees is there for the save to use. After
// a failure the record keeps its document (so the save can be tried again)
// and its file ID, but its stream is closed for good.
int save_and_close(int64_t key, igorXMLfile& record) {
  if (record.fileRef) {
    std::rewind(record.fileRef);
    const int code = XOPCloseFile(record.fileRef);
    record.fileRef = nullptr;
    if (code) {
      reserve_file_id(record, key);
      return code;
    }
  }
  if (const int code = save_document(key, record, "XMLclosefile")) {
    reserve_file_id(record, key);
    return code;
  }
  record.doc.reset();
  close_document_stream(record);  // releases the reserved file ID
  remove_document(key);
  return 0;
}

int close_without_saving(int64_t key, igorXMLfile& record) {
  record.doc.reset();
  const int code = close_document_stream(record);
  remove_document(key);
  return code;
}

// Walks the documents in ascending file ID order and stops at the first one
// that fails; those before it are saved and gone, those after it untouched.
int save_and_close_all() {
  Registry& registry = allXMLfiles();
  while (!registry.empty()) {
    auto first = registry.begin();
    if (const int code = save_and_close(first->first, first->second)) return code;
  }
  return 0;
}

}  // namespace

extern "C" int XMLcloseFile(XMLcloseFileStruct* p) {
  const int64_t key = file_key(p->fileID);
  const bool saving = p->toSave != 0;  // NaN saves too
  xmlIndentTreeOutput = 1;

  int code = 0;
  if (key == kAllDocuments) {
    code = saving ? save_and_close_all() : close_all_without_saving();
  } else if (igorXMLfile* record = find_document(key)) {
    code = saving ? save_and_close(key, *record) : close_without_saving(key, *record);
  }
  p->result = code == 0 ? 0 : -1;
  return code;
}
