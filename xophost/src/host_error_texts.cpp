/*
 * Turns the host's own error codes into fixed English texts. A code it does not know gives null,
 * not a general text, so that Module::error_text, which asks here after the module's own
 * resources, can build a message from the number instead. The texts are string literals: they stay
 * valid for the whole run and are not to be freed.
 */
#include "xophost/host.h"

namespace xophost {

const char* host_error_text(int code) {
  // The codes must differ from one another, whichever enum they come from, since duplicate case
  // values do not compile.
  switch (code) {
    case NOMEM: return "Out of memory.";
    case FILE_NOT_FOUND: return "File not found or not readable.";
    case USING_NULL_STRVAR: return "A string argument is a null string.";
    case PATH_TOO_LONG: return "The path is too long.";
    case FILE_OPEN_ERROR: return "The file could not be opened.";
    case FILE_CLOSE_ERROR: return "The file could not be closed.";
    case STR_TOO_LONG: return "The string is too long.";
    case BAD_HOST_ARGUMENT: return "A host operation was given a null pointer or an unknown mode.";
    case NO_SUCH_WAVE: return "The wave does not exist in the current data folder.";
    case WAVE_NAME_IN_USE: return "A wave of that name already exists.";
    case BAD_WAVE_NAME: return "The wave name is not valid.";
    case UNSUPPORTED_WAVE_TYPE:
      return "This host keeps text waves and double-precision waves only.";
    case BAD_DIMENSION_SIZES: return "The wave dimension sizes are not valid.";
    case INDEX_OUT_OF_RANGE: return "The wave index is out of range.";
    case BAD_TEXT_DATA: return "The text data do not match the wave.";
    case TEXT_ACCESS_ON_NUMERIC_WAVE:
      return "An attempt was made to treat a numeric wave as if it were a text wave.";
    default: return nullptr;
  }
}

}  // namespace xophost
