// libxml2 reads each schema that a schema includes, imports or redefines with
// a parser of its own and builds the URI of every location in it as soon as
// it has read it, so a location with backslashes there cannot be rewritten
// beforehand as in the schema the user passes. A loader on the schema parser
// reads each such schema, rewrites its locations and hands libxml2 the
// rewritten text under the schema's own URL, which its locations are then
// taken from.
#pragma once

#include <libxml/xmlschemas.h>

namespace vardex {

// Where backslashes separate names (Windows), makes `parser` read every schema
// it pulls in as above; each is still opened through the process-wide entity
// loader, so what that loader refuses stays refused, and one that holds no
// such location, or does not parse, reaches libxml2 as it is. Elsewhere
// nothing changes.
void rewrite_backslash_locations_of_nested_schemas(xmlSchemaParserCtxt* parser);

}  // namespace vardex
