// How many elements a file of XML holds, told from its bytes without parsing
// them, so that a listing read as a stream can make its wave at the final
// size at once: a wave grown step by step passes through a copy of every cell
// at each step, and its old and new cells are held together while it moves.
//
// The count is a hint, never a result: it counts each "<" that starts a tag
// name in markup (comments, CDATA sections, processing instructions and the
// document type declaration left out). It is exact for a document in an
// encoding that keeps ASCII bytes (UTF-8, Latin-1, ...) whose elements are
// all written in it; elements that entities declared inside the document
// bring in are missed, and a document in UTF-16 gives 0.
#pragma once

#include <cstddef>

#include "platform/files.h"

namespace vardex {

// Reads `file` to its end and back to its start. False when a read or the
// return to the start failed; *elements is then 0.
bool estimate_elements(platform::File& file, size_t* elements);

}  // namespace vardex
