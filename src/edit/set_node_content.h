// The work of XMLsetNodeStr on a selection.
#pragma once

#include <libxml/xpath.h>

#include <string>

// Replaces the content of every selected node so that it holds `content` as
// given, and clears every entry of `nodes`. Returns 0, or NOMEM when the text
// could not be escaped (nothing is changed then).
int set_node_content(xmlDoc* doc, xmlNodeSet* nodes, const std::string& content);
