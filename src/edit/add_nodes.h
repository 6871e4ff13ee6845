// The work of XMLaddNode on a selection.
#pragma once

#include <libxml/xpath.h>

#include <string>

// Appends a new last child of `kind` (1 element named `name`, 3 text, 8
// comment) to every selected node that accepts one, in selection order;
// other kinds add nothing. The new node holds `content` as given. Turns on
// indentation for later formatted output. Returns 0, or NOMEM when the text
// could not be escaped (nothing is added then).
int add_nodes(xmlDoc* doc, xmlNodeSet* nodes, const std::string& name, int kind,
              const std::string& content);
