// XMLSAVEFILE: writes an open document to its file and leaves it open.
#include <cstdio>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/whole_number.h"
#include "store/registry.h"
#include "store/save_document.h"

extern "C" int XMLSAVEFILE(XMLfileSaveStruct* p) {
  const int64_t key = file_key(p->fileID);
  igorXMLfile* record = find_document(key);
  if (record == nullptr) {
    XOPNotice("XMLsavefile: fileID doesn't exist\r");
    p->result = -1;
    return FILEID_NOT_VALID;
  }
  if (record->fileRef) std::rewind(record->fileRef);
  const int code = save_document(key, *record, "XMLsavefile");
  p->result = code == 0 ? 0 : -1;
  return code;
}
