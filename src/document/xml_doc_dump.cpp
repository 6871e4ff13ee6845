// XMLdocDump: prints an open document, indented and as UTF-8 text, to the
// history.
#include <algorithm>
#include <string>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "store/registry.h"
#include "xml/serialise_document.h"

namespace vardex {

namespace {

constexpr size_t kPieceSize = 400;

// Each piece is cut at its fixed offset, wherever that falls, and becomes one
// history entry; its line feeds become the history's line ends. Rewriting one
// piece at a time keeps a single copy of the text in memory.
void print_in_pieces(const char* text, size_t length) {
  char piece[kPieceSize + 1];
  for (size_t offset = 0; offset < length; offset += kPieceSize) {
    const size_t count = std::min(kPieceSize, length - offset);
    std::replace_copy(text + offset, text + offset + count, piece, '\n', '\r');
    piece[count] = '\0';
    XOPNotice(piece);
  }
}

}  // namespace

}  // namespace vardex

using namespace vardex;

extern "C" int XMLdocDump(XMLdocDumpStruct* p) {
  // The line deliberately lacks the "\r" that ends the module's other lines:
  // the classic XMLdocDump prints it so, and the history keeps its bytes (the
  // next entry goes on the same line). Not a slip to mend.
  const OpenDocument* document = document_or_notice(p->fileID, "XMLdocdump: fileID isn't valid");
  if (document == nullptr) {
    p->result = -1;
    return FILEID_NOT_VALID;
  }

  // The history holds UTF-8 text, whatever the document's own encoding; the
  // text is printed once it is whole, so a failure prints nothing.
  std::string text;
  const bool whole = serialise_document(document->doc(), TextEncoding::utf8,
                                        [&](const char* bytes, size_t count) {
                                          text.append(bytes, count);
                                          return true;
                                        });
  // libxml2 fails to write UTF-8 only when memory runs out; printing nothing
  // and answering success would hide that.
  if (!whole) {
    p->result = -1;
    return NOMEM;
  }

  print_in_pieces(text.data(), text.size());
  p->result = 0;
  return 0;
}
