// The work of XMLsetAttr on a selection.
#pragma once

#include <libxml/xpath.h>

#include <string>

#include "xml/xml_names.h"

// Gives every selected element the attribute `name` holding `value`, creating
// it or replacing its value; other selected nodes stay as they are. A prefix
// names the namespace it is bound to at each element. The value is stored as
// given, with its ID entry. Returns 0, or with nothing changed:
// INVALID_XML_NAME when the prefix is bound at no namespace at some selected
// element (the saved file would hold an unbound prefix), DUPLICATE_ID when
// two attributes would hold the same ID. NOMEM when memory ran out part way.
int set_attr(xmlDoc* doc, xmlNodeSet* nodes, const QualifiedName& name, const std::string& value);
