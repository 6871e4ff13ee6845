// Writes a registered document, whole and indented, to its file.
#pragma once

#include <cstdint>

#include "store/registry.h"

// Writes `record.doc` to `record.fullPath` (a symbolic link is followed to the
// file it names) and returns 0 or SAVE_FAILED. What is written is checked
// first: a document without a root element, or text that would not read back
// by the rule of opening, is refused with a history line beginning with
// `function`, and the file is left as it was.
//
// The document goes to a new file beside the target, which replaces the
// target once complete, with the target's owner, group, permission bits and
// extended attributes; a failed save leaves the former file as it was. Where
// a new file would lose something (the target has other hard links, is no
// regular file, belongs to someone the new file cannot be given to, carries
// attributes that cannot be copied) or the folder forbids a new file, the
// target is written in place instead, once the text has been checked and room
// for it reserved.
//
// A save needs one descriptor. When the record's stream is closed and its file
// ID held by a placeholder, the save borrows that descriptor and holds the
// number again afterwards.
int save_document(int64_t key, igorXMLfile& record, const char* function);
