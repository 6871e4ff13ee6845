/*
 * Saves a document by one of two routes and turns the outcome into a host code. save_document_to()
 * runs save() with any placeholder's descriptor free; save() resolves the target and prefers to
 * move a new file over it, but writes into the existing file where a replacement would lose
 * something. On both routes the written text must read back before the target is changed. Failed
 * steps gather in one SaveFailure, reported after save() has returned.
 */
#include "store/save_document.h"

#include <libxml/tree.h>

#include <optional>
#include <string>

#include "host/error_codes.h"
#include "platform/files.h"
#include "store/save_failure.h"
#include "store/save_target.h"
#include "xml/parse_document.h"
#include "xml/serialise_document.h"

namespace vardex {

namespace {

// `new_file_loses` is no final result: it sends save() on to writing in place.
enum class Outcome { saved, failed, no_root, unreadable, new_file_loses };

// Writes the document to a new file beside `target`, reads it back through
// the same descriptor and moves it over the target. `former` is the file it
// replaces, if there is one.
Outcome save_through_new_file(xmlDoc* doc, const std::string& target,
                              const std::optional<platform::FileFacts>& former,
                              SaveFailure& failure) {
  platform::NewFileBeside sibling(target);
  if (!sibling.file.is_open()) {
    // A folder that takes no new file may still hold a file that can be written, so with a former
    // file this is not a failure yet.
    if (sibling.folderRefused && former) return Outcome::new_file_loses;
    failure.check(false, SaveStep::create_new);
    return Outcome::failed;
  }
  // Removes the new file on every way out, an exception included, until the move has succeeded.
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
  if (former && (!file.take_owner(former->owner, former->group) ||
                 !file.take_extended_attributes_of(target, *former)))
    return Outcome::new_file_loses;
  const bool written =
      serialise_document(doc, TextEncoding::document, [&](const char* bytes, size_t count) {
        return failure.check(file.write_all(bytes, count), SaveStep::write_new);
      });
  // The order matters: the text is written and synced, then the file is rewound so that reading
  // back starts at its first byte.
  if (!failure.check(written, SaveStep::serialise) ||
      !failure.check(file.sync(), SaveStep::sync_new) ||
      !failure.check(file.rewind(), SaveStep::read_new))
    return Outcome::failed;
  const ByteSource savedFile = [&](char* bytes, size_t room) {
    const long got = file.read_some(bytes, room);
    failure.check(got >= 0, SaveStep::read_new);
    return got;
  };
  const bool readable = reads_back(savedFile, xml::chars(doc->encoding));
  // Tested before `readable`, so that a read error is reported as a failed step and not as text
  // that would not parse.
  if (failure.noted()) return Outcome::failed;
  if (!readable) return Outcome::unreadable;
  if (!failure.check(file.take_mode(former ? former->mode : platform::mode_for_new_files()),
                     SaveStep::mode_new) ||
      !failure.check(platform::move_over(sibling.path, target), SaveStep::place_new))
    return Outcome::failed;
  unplaced.placed = true;
  return Outcome::saved;
}

// Writes the checked text over the target's own content, keeping the file
// itself (its links, owner and attributes). Room for the text is reserved
// before the first byte is changed.
Outcome save_in_place(xmlDoc* doc, const std::string& target, const platform::FileFacts& former,
                      SaveFailure& failure) {
  // The whole text is built and read back in memory first, so a document that cannot be written
  // leaves the target unopened.
  std::string text;
  switch (text_as_saved(doc, text)) {
    case SavedText::readable: break;
    case SavedText::not_written: failure.check(false, SaveStep::serialise); return Outcome::failed;
    case SavedText::no_root: return Outcome::no_root;
    case SavedText::unreadable: return Outcome::unreadable;
  }

  platform::File file = platform::open_for_writing(target);
  if (!failure.check(file.is_open(), SaveStep::open_file)) return Outcome::failed;
  const auto written = [&] {
    return failure.check(file.write_all(text.data(), text.size()), SaveStep::write_file);
  };
  // A target that is not a regular file, such as a pipe or a device, is only written to; reserving
  // and cutting are for files with a size.
  if (!former.regular) return written() ? Outcome::saved : Outcome::failed;
  if (!failure.check(file.reserve(text.size()), SaveStep::reserve)) {
    file.truncate(former.size);  // a partial reservation may have grown it
    return Outcome::failed;
  }
  // Cutting follows writing: a 600-byte text over a 900-byte file would otherwise leave 300 old
  // bytes at its end. The sync comes last so that it covers the new size too.
  const bool done = written() && failure.check(file.truncate(text.size()), SaveStep::cut_file) &&
                    failure.check(file.sync(), SaveStep::sync_file);
  return done ? Outcome::saved : Outcome::failed;
}

// `target` is the file the save was made to, symbolic links followed.
Outcome save(xmlDoc* doc, const char* path, std::string& target, SaveFailure& failure) {
  // Tested before the path is looked at, so a document without a root element touches no file.
  if (xmlDocGetRootElement(doc) == nullptr) return Outcome::no_root;
  const std::optional<std::string> resolved = save_target(path);
  // Set even when the links cannot be followed, so that the failure report still has a name to
  // give.
  target = resolved.value_or(path);
  if (!failure.check(resolved.has_value(), SaveStep::follow_links)) return Outcome::failed;
  const std::optional<platform::FileFacts> former = platform::facts_of(target);
  // A move would turn a pipe or device into a regular file, and would part this name from its
  // other hard links: with two links, the second name would keep the old content.
  const bool keepTheFile = former && (!former->regular || former->links > 1);
  if (!keepTheFile) {
    const Outcome outcome = save_through_new_file(doc, target, former, failure);
    if (outcome != Outcome::new_file_loses) return outcome;
  }
  // `former` has a value here: `keepTheFile` requires one, and the new-file route gives
  // `new_file_loses` only when there is one.
  return save_in_place(doc, target, *former, failure);
}

void print_refusal(const char* function, const char* why) {
  XOPNotice((std::string(function) + ": " + why + "; the file was left as it was\r").c_str());
}

}  // namespace

// `text` is assigned once serialising has worked, so after `unreadable` it holds the rejected
// text; after `no_root` or `not_written` it is unchanged.
SavedText text_as_saved(xmlDoc* doc, std::string& text) {
  if (xmlDocGetRootElement(doc) == nullptr) return SavedText::no_root;
  std::optional<std::string> written = serialised_text(doc, TextEncoding::document);
  if (!written) return SavedText::not_written;
  text = std::move(*written);
  return reads_back(source_of(text), xml::chars(doc->encoding)) ? SavedText::readable
                                                                : SavedText::unreadable;
}

int refuse_without_file(const OpenDocument& document, const char* function) {
  if (document.has_file()) return 0;
  XOPNotice((std::string(function) +
             ": The document was read from a string and has no file, so it was not saved; "
             "XMLsaveCopy writes it to one\r")
                .c_str());
  return DOCUMENT_HAS_NO_FILE;
}

int save_document(OpenDocument& document, const char* function) {
  return save_document_to(document, document.path(), function);
}

int save_document_to(OpenDocument& document, const std::string& path, const char* function) {
  const platform::WritesPastTheSizeLimitFail sizeLimit;
  std::string target;
  SaveFailure failure;
  // `target` and `failure` are filled by reference, so the report below can name both the path
  // asked for and the file reached through links.
  const Outcome outcome = document.with_descriptor_free(
      [&] { return save(document.doc(), path.c_str(), target, failure); });

  switch (outcome) {
    case Outcome::saved: return 0;
    case Outcome::no_root:
      print_refusal(function, "Document has no root element, so it was not saved");
      break;
    case Outcome::unreadable:
      print_refusal(function,
                    "The text written for the document would not read back, so it was not saved");
      break;
    case Outcome::failed: failure.report(function, path, target); break;
    // save() does not return this value, since it goes on to save_in_place() instead; the case
    // only completes the switch.
    case Outcome::new_file_loses: break;
  }
  return SAVE_FAILED;
}

}  // namespace vardex
