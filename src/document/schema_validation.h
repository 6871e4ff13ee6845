// What XMLschemaValidate and XMLschemaValidateWith share: an open document, as
// it stands in memory, checked against an XML Schema read from a file on this
// call, with local copies standing in for some of the schemas it pulls in.
#pragma once

#include "host/string_arg.h"

namespace vardex {

// Sets `result` to 1 for a valid document and returns 0, or returns the code
// of a failure; history lines begin with `function`. `locations`, when given,
// names the copies: "URL=path URL=path ..." (document/schema_locations.h); a
// path is resolved as the schema's is and, when relative, taken from the
// schema's folder. The URL is matched as libxml2 asks for it: an
// absolute location as the schema writes it.
int validate_against_schema(double fileID, const StringArg& schemaFileName,
                            const StringArg* locations, const char* function, double& result);

}  // namespace vardex
