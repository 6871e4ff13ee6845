// Writes a registered document, whole and indented, to its file.
#pragma once

#include <string>

#include "store/open_document.h"

namespace vardex {

// Writes the document to its path (a symbolic link is followed to the file it
// names, which is made if it is gone) and returns 0 or SAVE_FAILED. What is
// written is checked first: a document without a root element, or text that
// would not read back by the rule of opening, is refused with a history line
// beginning with `function`, and the file is left as it was.
//
// The document goes to a new file beside the target, which replaces the
// target once complete, with the target's owner, group, permission bits and
// extended attributes; a failed save leaves the former file as it was. Where
// a new file would lose something (the target has other hard links, is no
// regular file, belongs to someone the new file cannot be given to, carries
// attributes that cannot be copied or that this process cannot see) or the
// folder forbids a new file, the target is written in place instead, once the
// text has been checked and room for it reserved. Only regular files and
// devices are written: a named pipe or a socket is refused at once. Past the
// process's file size limit a write fails, by either route, as on a full
// disk. A save the system stops prints a line naming the file and then the
// step that failed with the system's message, which is kept as a report of
// the call.
//
// A save needs one descriptor: it borrows the placeholder's when the document
// keeps its file ID for a retry.
int save_document(OpenDocument& document, const char* function);

// The same save to another file, `path`: the document stays tied to its own
// file (or to none). The caller sees to it that `path` is no open document's.
int save_document_to(OpenDocument& document, const std::string& path, const char* function);

enum class SavedText { readable, not_written, no_root, unreadable };

// Puts the text a save of `doc` writes into `text` and says whether a save
// would write it: a document without a root element, or text that would not
// read back by the rule of opening, is refused. not_written: libxml2 could
// not write the text.
SavedText text_as_saved(xmlDoc* doc, std::string& text);

// 0 for a document that has a file. One read from a string has none to be
// saved to: a history line beginning with `function` says so, and the answer
// is DOCUMENT_HAS_NO_FILE.
int refuse_without_file(const OpenDocument& document, const char* function);

}  // namespace vardex
