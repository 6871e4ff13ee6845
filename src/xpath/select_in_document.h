// The step every XPath-based function takes once its own arguments are
// checked: find the document of a file ID and evaluate an expression in it.
#pragma once

#include "host/string_arg.h"
#include "xml/xml_ptr.h"

namespace vardex {

// Returns 10010 after printing `unknownFileLine` when no document has the file
// ID (the expression is then not evaluated); the evaluation's code when it
// fails (its own line printed); otherwise 0, with the result in `selected`
// and, when `doc` is given, the document in *doc.
int select_in_document(double fileID, const char* unknownFileLine, const StringArg& xPath,
                       const StringArg& namespaces, xml::XPathObject& selected,
                       xmlDoc** doc = nullptr);

// The selected node set: null when the expression's value is no node set.
inline xmlNodeSet* selected_nodes(const xml::XPathObject& selected) {
  return selected ? selected->nodesetval : nullptr;
}

}  // namespace vardex
