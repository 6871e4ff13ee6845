// XMLsaveCopy: writes an open document to another file by the rule of saving
// ("save as" without the change of file): the document stays tied to its own
// file, or to none when it was read from a string.
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "platform/files.h"
#include "store/path_resolution.h"
#include "store/registry.h"
#include "store/save_document.h"

using namespace vardex;

extern "C" int XMLsaveCopy(XMLsaveCopyStruct* p) {
  const StringArg fileName(p->fileName);
  char path[kLongestPath + 1];
  if (const int code = resolve_path(fileName.handle(), path)) return code;
  OpenDocument* document = document_of(p->fileID);
  if (document == nullptr) return FILEID_NOT_VALID;

  // A copy over an open document's file would be replaced by that
  // document's next save, and on Windows could not replace the file its
  // stream holds.
  if (document->has_file() && platform::same_file(path, document->path())) {
    XOPNotice(
        "XMLsaveCopy: That is the document's own file, which XMLSAVEFILE saves; the file was "
        "left as it was\r");
    return FILE_OF_OPEN_DOCUMENT;
  }
  if (file_of_open_document(path)) {
    XOPNotice(
        "XMLsaveCopy: An open document has that file, so the copy was not saved; the file was "
        "left as it was\r");
    return FILE_OF_OPEN_DOCUMENT;
  }
  return save_document_to(*document, path, "XMLsaveCopy");
}
