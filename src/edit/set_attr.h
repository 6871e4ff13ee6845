// The work of XMLsetAttr on a selection.
#pragma once

#include <libxml/xpath.h>

#include <string>

// Gives every selected element the attribute `name` holding `value`, creating
// it or replacing its value; other selected nodes stay as they are. The value
// is stored as given: xmlSetProp keeps it literally, so escaping it here would
// double the escaping. Returns 0.
int set_attr(xmlNodeSet* nodes, const std::string& name, const std::string& value);
