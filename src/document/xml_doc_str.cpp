// XMLdocStr: the document as a string, for sending, storing in a wave note or
// showing in a notebook: the text a save writes, checked as a save checks it,
// and given as UTF-8 text, as XMLdocDump prints it.
#include <string>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "store/registry.h"
#include "store/save_document.h"
#include "xml/serialise_document.h"
#include "xpath/string_result.h"

using namespace vardex;

extern "C" int XMLdocStr(XMLdocStrStruct* p) {
  if (const int code = new_string_result(p->result)) return code;
  const OpenDocument* document = document_of(p->fileID);
  if (document == nullptr) return FILEID_NOT_VALID;

  // What would not be saved is not given either: a procedure that stores the
  // text could never open it again.
  std::string text;
  switch (text_as_saved(document->doc(), text)) {
    case SavedText::readable: break;
    case SavedText::not_written: return NOMEM;
    case SavedText::no_root:
      XOPNotice("XMLdocStr: Document has no root element, so no text was made\r");
      return DOCUMENT_TEXT_REFUSED;
    case SavedText::unreadable:
      XOPNotice(
          "XMLdocStr: The text written for the document would not read back, so no text "
          "was made\r");
      return DOCUMENT_TEXT_REFUSED;
  }
  text.clear();
  const bool whole =
      serialise_document(document->doc(), TextEncoding::utf8, [&](const char* bytes, size_t count) {
        text.append(bytes, count);
        return true;
      });
  // As for XMLdocDump, libxml2 fails to write UTF-8 only when memory runs out.
  if (!whole) return NOMEM;
  return PutCStringInHandle(text.c_str(), p->result);
}
