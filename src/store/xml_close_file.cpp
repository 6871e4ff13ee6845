// XMLcloseFile: closes one document, or all of them (file ID -1), saving each
// first unless toSave is zero.
#include "host/parameter_blocks.h"
#include "host/whole_number.h"
#include "store/close_document.h"
#include "store/registry.h"

namespace vardex {

namespace {

constexpr int64_t kAllDocuments = -1;

}  // namespace

}  // namespace vardex

using namespace vardex;

extern "C" int XMLcloseFile(XMLcloseFileStruct* p) {
  const int64_t fileID = file_key(p->fileID);
  const bool saving = p->toSave != 0;  // NaN saves too

  if (fileID == kAllDocuments) return saving ? save_and_close_all() : close_all_without_saving();
  OpenDocument* document = find_document(fileID);
  if (document == nullptr) return 0;
  return saving ? save_and_close(*document) : close_without_saving(*document);
}
