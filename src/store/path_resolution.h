// Turns a file-name argument into the POSIX path the module opens: the text of
// the Handle (at most 511 bytes), in the host's native form, and converted
// from a colon (HFS) path when it holds a colon.
#pragma once

#include "host/XOP.h"

namespace vardex {

// Returns 0, or the host's code: USING_NULL_STRVAR for a null Handle, STR_TOO_LONG for
// a text over 511 bytes, PATH_TOO_LONG, NOMEM or FILE_OPEN_ERROR when the host cannot
// convert it.
int resolve_path(Handle fileName, char fullPath[MAX_PATH_LEN + 1]);

}  // namespace vardex
