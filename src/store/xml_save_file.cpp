// XMLSAVEFILE: writes an open document to its file and leaves it open.
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "store/registry.h"
#include "store/save_document.h"

using namespace vardex;

extern "C" int XMLSAVEFILE(XMLfileSaveStruct* p) {
  OpenDocument* document = document_or_notice(p->fileID, "XMLsavefile: fileID doesn't exist\r");
  if (document == nullptr) {
    p->result = -1;
    return FILEID_NOT_VALID;
  }
  document->rewind_stream();
  const int code = save_document(*document, "XMLsavefile");
  p->result = code == 0 ? 0 : -1;
  return code;
}
