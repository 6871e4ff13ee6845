// The work of XMLaddNode on a selection.
#pragma once

#include <libxml/xpath.h>

#include <string>

#include "xml/xml_names.h"

// Appends a new last child of `kind` (1 element named `name`, 3 text, 8
// comment) to every selected node that accepts one, in selection order;
// other kinds add nothing. The new node holds `content` as given (a comment
// with XML's line ends). Turns on indentation for later formatted output.
// Returns 0, or with nothing added: NOMEM when the text could not be escaped;
// for an element, INVALID_XML_NAME when its prefix is bound at no namespace
// at some target, TOO_DEEP when it would lie deeper than the parser reads
// back; for text added to attributes, DUPLICATE_ID when two would hold the
// same ID.
int add_nodes(xmlDoc* doc, xmlNodeSet* nodes, const QualifiedName& name, int kind,
              const std::string& content);
