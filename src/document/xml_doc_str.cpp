// XMLdocStr: the document as a string, for sending, storing in a wave note or
// showing in a notebook: the text a save writes, checked as a save checks it,
// and given as UTF-8 text, as XMLdocDump prints it.
#include <optional>
#include <string>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "store/registry.h"
#include "store/save_document.h"
#include "xml/serialise_document.h"
#include "xpath/string_result.h"

namespace vardex {

namespace {

// 0 when a save would write the document. What would not be saved is not
// given either: a procedure that stores the text could never open it again.
// The saved text is let go of before the UTF-8 one is made.
int refusal(xmlDoc* doc) {
  std::string saved;
  switch (text_as_saved(doc, saved)) {
    case SavedText::readable: return 0;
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
  return DOCUMENT_TEXT_REFUSED;  // not reached: every case returns
}

}  // namespace

}  // namespace vardex

using namespace vardex;

extern "C" int XMLdocStr(XMLdocStrStruct* p) {
  if (const int code = new_string_result(p->result)) return code;
  const OpenDocument* document = document_of(p->fileID);
  if (document == nullptr) return FILEID_NOT_VALID;
  if (const int code = refusal(document->doc())) return code;
  // As for XMLdocDump, libxml2 fails to write UTF-8 only when memory runs out.
  const std::optional<std::string> utf8 = serialised_text(document->doc(), TextEncoding::utf8);
  if (!utf8) return NOMEM;
  return PutCStringInHandle(utf8->c_str(), p->result);
}
