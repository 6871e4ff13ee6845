// XMLdocDump: prints an open document, indented, to the history.
#include <libxml/globals.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/whole_number.h"
#include "store/escaped_namespace_uris.h"
#include "store/registry.h"

namespace {

constexpr size_t kPieceSize = 400;

// Each piece is cut at its fixed offset, wherever that falls, and becomes one
// history entry; its line feeds become the history's line ends. Rewriting one
// piece at a time keeps a single copy of the document in memory.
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

extern "C" int XMLdocDump(XMLdocDumpStruct* p) {
  const igorXMLfile* record = find_document(file_key(p->fileID));
  if (record == nullptr) {
    // Deliberately without the "\r" that ends the module's other lines: the
    // classic XMLdocDump prints this line so, and the history keeps its bytes
    // (the next entry goes on the same line). Not a slip to mend.
    XOPNotice("XMLdocdump: fileID isn't valid");
    p->result = -1;
    return FILEID_NOT_VALID;
  }

  xmlIndentTreeOutput = 1;
  xmlChar* dumped = nullptr;
  int size = 0;
  {
    const EscapedNamespaceURIs readable(record->doc.get());
    xmlDocDumpFormatMemory(record->doc.get(), &dumped, &size, 1);
  }
  const xml::String text(dumped);
  // libxml2 gives no text only when memory ran out; printing nothing and
  // answering success would hide that.
  if (!text) {
    p->result = -1;
    return NOMEM;
  }

  print_in_pieces(xml::chars(text.get()), std::strlen(xml::chars(text.get())));
  p->result = 0;
  return 0;
}
