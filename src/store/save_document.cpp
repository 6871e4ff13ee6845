#include "store/save_document.h"

#include <libxml/tree.h>

#include <algorithm>
#include <optional>
#include <string>

#include "host/error_codes.h"
#include "platform/files.h"
#include "store/save_target.h"
#include "xml/parse_document.h"
#include "xml/serialise_document.h"

namespace vardex {

namespace {

enum class Outcome { saved,
                     failed,
                     no_root,
                     unreadable,
                     new_file_loses };

// Writes the document to a new file beside `target`, reads it back through
// the same descriptor and moves it over the target. `former` is the file it
// replaces, if there is one.
Outcome save_through_new_file(xmlDoc* doc, const std::string& target,
                              const std::optional<platform::FileFacts>& former) {
  platform::NewFileBeside sibling(target);
  if (!sibling.file.is_open())
    return sibling.folderRefused && former ? Outcome::new_file_loses : Outcome::failed;
  struct Unplaced {
    const std::string& path;
    bool placed = false;
    ~Unplaced() {
      if (!placed) platform::remove_file(path);
    }
  } unplaced{sibling.path};
  platform::File& file = sibling.file;

  // Owner and attributes first: if the new file cannot carry them, nothing
  // has been written yet. The mode comes last, since writing clears the
  // set-ID bits.
  if (former &&
      (!file.take_owner(former->owner, former->group) || !file.take_extended_attributes_of(target)))
    return Outcome::new_file_loses;
  const bool written = serialise_document(
      doc, TextEncoding::document,
      [&](const char* bytes, size_t count) { return file.write_all(bytes, count); });
  if (!written || !file.sync() || !file.rewind()) return Outcome::failed;
  if (!reads_back([&](char* bytes, size_t room) { return file.read_some(bytes, room); }))
    return Outcome::unreadable;
  if (!file.take_mode(former ? former->mode : platform::mode_for_new_files()))
    return Outcome::failed;
  if (!platform::move_over(sibling.path, target)) return Outcome::failed;
  unplaced.placed = true;
  return Outcome::saved;
}

// Writes the checked text over the target's own content, keeping the file
// itself (its links, owner and attributes). Room for the text is reserved
// before the first byte is changed.
Outcome save_in_place(xmlDoc* doc, const std::string& target, const platform::FileFacts& former) {
  std::string text;
  const bool serialised =
      serialise_document(doc, TextEncoding::document, [&](const char* bytes, size_t count) {
        text.append(bytes, count);
        return true;
      });
  if (!serialised) return Outcome::failed;
  size_t offset = 0;
  const bool readable = reads_back([&](char* bytes, size_t room) {
    const size_t count = std::min(room, text.size() - offset);
    text.copy(bytes, count, offset);
    offset += count;
    return static_cast<long>(count);
  });
  if (!readable) return Outcome::unreadable;

  platform::File file = platform::open_for_writing(target);
  if (!file.is_open()) return Outcome::failed;
  if (!former.regular)
    return file.write_all(text.data(), text.size()) ? Outcome::saved : Outcome::failed;
  if (!file.reserve(text.size())) {
    file.truncate(former.size);  // a partial reservation may have grown it
    return Outcome::failed;
  }
  const bool done =
      file.write_all(text.data(), text.size()) && file.truncate(text.size()) && file.sync();
  return done ? Outcome::saved : Outcome::failed;
}

Outcome save(xmlDoc* doc, const char* path) {
  if (xmlDocGetRootElement(doc) == nullptr) return Outcome::no_root;
  const std::optional<std::string> resolved = save_target(path);
  if (!resolved) return Outcome::failed;
  const std::string& target = *resolved;
  const std::optional<platform::FileFacts> former = platform::facts_of(target);
  const bool keepTheFile = former && (!former->regular || former->links > 1);
  if (!keepTheFile) {
    const Outcome outcome = save_through_new_file(doc, target, former);
    if (outcome != Outcome::new_file_loses) return outcome;
  }
  return save_in_place(doc, target, *former);
}

void print_refusal(const char* function, const char* why) {
  XOPNotice((std::string(function) + ": " + why + "; the file was left as it was\r").c_str());
}

}  // namespace

int save_document(OpenDocument& document, const char* function) {
  const platform::WritesPastTheSizeLimitFail sizeLimit;
  const Outcome outcome =
      document.with_descriptor_free([&] { return save(document.doc(), document.path().c_str()); });

  switch (outcome) {
    case Outcome::saved:
      return 0;
    case Outcome::no_root:
      print_refusal(function, "Document has no root element, so it was not saved");
      break;
    case Outcome::unreadable:
      print_refusal(function,
                    "The text written for the document would not read back, so it was not saved");
      break;
    case Outcome::failed:
    case Outcome::new_file_loses:
      break;
  }
  return SAVE_FAILED;
}

}  // namespace vardex
