// The steps both XPath listings take before they list: check the strings,
// find the document, evaluate the expression.
#pragma once

#include "host/string_arg.h"
#include "xml_ptr.h"

// Returns 10006 when either string is null; 10010 when no document has the
// file ID, after printing `invalidFileLine`; the evaluation's code when it
// fails (its own line printed); otherwise 0, with the result in `selected`.
int select_for_listing(double fileID, const StringArg& xPath, const StringArg& namespaces,
                       const char* invalidFileLine, xml::XPathObject& selected);
