/*
 * Forwards the readability test to platform::can_read_file and returns its answer.
 */
#include "store/readable_file.h"

#include "platform/files.h"

namespace vardex {

bool can_read_file(const char* path) { return platform::can_read_file(path); }

}  // namespace vardex
