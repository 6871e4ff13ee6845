// libxml2 takes a schema location for a URI reference and cannot make one of
// a location with backslashes ("could not build an URI"), though on Windows
// that is an ordinary path: sub\common.xsd, ..\sch\common.xsd,
// Z:\data\common.xsd. Such locations are written as the URI references that
// name the same files before libxml2 compiles the schema.
#pragma once

#include <libxml/tree.h>

namespace vardex {

// Rewrites the schemaLocation of every include, import, redefine and override
// of `schema` that holds a backslash, where backslashes separate names (on
// Windows; elsewhere a backslash is part of a name and nothing changes). A
// path becomes a relative reference taken from the including schema, one with
// a drive a file: URL; every byte that a URI reference reads otherwise ("#",
// "%", a blank, non-ASCII) is escaped, as libxml2 unescapes it before it opens
// the file.
enum class LocationRewrite { kUnchanged, kRewritten, kOutOfMemory };
LocationRewrite write_backslash_locations_as_uris(xmlDoc* schema);

}  // namespace vardex
