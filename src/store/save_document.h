// Writes a registered document, whole and indented, to its file.
#pragma once

#include "store/registry.h"

// Sets libxml2's indentation flag and writes `record.doc` to `record.fullPath`.
// The document goes to a new file beside the target, which replaces the target
// only once it is complete, keeping the target's permission bits; a symbolic
// link is followed to the file it names. A failed save leaves the former file
// as it was. Returns 0 or SAVE_FAILED.
int save_document(const igorXMLfile& record);
