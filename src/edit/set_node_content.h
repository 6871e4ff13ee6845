// The work of XMLsetNodeStr on a selection.
#pragma once

#include <libxml/xpath.h>

#include <string>

namespace vardex {

// Replaces the content of every selected node so that it holds `content` as
// given (comments, processing instructions and CDATA sections as a parser
// reads them back: with XML's line ends, an instruction without leading white
// space), keeps the ID table in step, and clears every entry of `nodes`.
// Returns 0; with nothing changed, SPACED_VALUE when the DTD's type for a
// selected attribute would read the content back otherwise, DUPLICATE_ID when
// two attributes would hold the same ID; NOMEM when the text could not be
// escaped (nothing is changed then) or memory ran out part way.
int set_node_content(xmlDoc* doc, xmlNodeSet* nodes, const std::string& content);

}  // namespace vardex
