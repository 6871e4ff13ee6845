// The file a streaming function reads: its path resolved as XMLopenFile
// resolves it, read by the same rule, node after node, with the same lines
// where it cannot be read, each beginning with the function's name.
#pragma once

#include <libxml/xmlreader.h>

#include <functional>

#include "host/XOP.h"

namespace vardex {

// Reads the file `fileName` names for `function`, calling `visit` at each
// node. Returns the code of a path that cannot be resolved or of `visit`;
// otherwise 0, with *whole set when the whole document was read. A file that
// cannot be read or is not parseable prints its line and the reasons, and
// leaves *whole false. With `expect`, a regular file is first scanned for
// the number of elements it likely holds (store/element_estimate.h), which
// `expect` is told before the first node.
int read_streamed(Handle fileName, const char* function,
                  const std::function<int(xmlTextReader*)>& visit, bool* whole,
                  const std::function<void(size_t elements)>& expect = nullptr);

}  // namespace vardex
