// Turns a file-name argument into the POSIX path the module opens: the text of
// the Handle (at most 511 bytes), in the host's native form, and converted
// from a colon (HFS) path when it holds a colon.
#pragma once

#include "host/XOP.h"

// Returns 0, or the host's code: 185 for a null Handle, 2006 for a text over
// 511 bytes, 248, 1 or 606 when the host cannot convert it.
int resolve_path(Handle fileName, char fullPath[MAX_PATH_LEN + 1]);
