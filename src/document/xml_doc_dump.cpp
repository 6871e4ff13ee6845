// XMLdocDump: prints an open document, indented and as UTF-8 text, to the
// history.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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

// The text gathers in blocks of a whole number of pieces, so no piece spans
// two blocks, and a growing text is never copied into a larger buffer.
class PieceBlocks {
 public:
  void append(const char* bytes, size_t count) {
    while (count > 0) {
      if (blocks_.empty() || used_ == kBlockSize) {
        blocks_.push_back(std::unique_ptr<char[]>(new char[kBlockSize]));
        used_ = 0;
      }
      const size_t taken = std::min(count, kBlockSize - used_);
      std::memcpy(blocks_.back().get() + used_, bytes, taken);
      used_ += taken;
      bytes += taken;
      count -= taken;
    }
  }

  void print() const {
    for (size_t i = 0; i < blocks_.size(); ++i)
      print_in_pieces(blocks_[i].get(), i + 1 == blocks_.size() ? used_ : kBlockSize);
  }

 private:
  static constexpr size_t kBlockSize = kPieceSize * 2560;  // 1,024,000 bytes
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;  // in the last block
};

}  // namespace

}  // namespace vardex

using namespace vardex;

extern "C" int XMLdocDump(XMLdocDumpStruct* p) {
  const OpenDocument* document = document_of(p->fileID);
  if (document == nullptr) return FILEID_NOT_VALID;

  // The history holds UTF-8 text, whatever the document's own encoding; the
  // text is printed once it is whole, so a failure prints nothing.
  PieceBlocks text;
  const bool whole =
      serialise_document(document->doc(), TextEncoding::utf8, [&](const char* bytes, size_t count) {
        text.append(bytes, count);
        return true;
      });
  // libxml2 fails to write UTF-8 only when memory runs out; printing nothing
  // and answering success would hide that.
  if (!whole) return NOMEM;

  text.print();
  return 0;
}
