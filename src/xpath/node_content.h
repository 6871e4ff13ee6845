// The text a selected node contributes to a query result.
#pragma once

#include <libxml/tree.h>

#include "xml_ptr.h"

// An attribute gives the content of its first child, which holds its value
// (none when it has no child); every other node gives libxml2's content of
// itself, for an element all its descendant text joined.
xml::String node_content(const xmlNode* node);
