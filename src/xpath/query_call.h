// The call shell of every XPath-based function, the queries' and (through
// run_edit) the edits': the string arguments checked for null in order, the
// function's own preparation, the document found by its file ID, the
// expression evaluated in it, and the function's use of what it selected.
#pragma once

#include <libxml/xpath.h>

#include <functional>
#include <initializer_list>

#include "host/string_arg.h"

namespace vardex {

struct QuerySteps {
  // Made after the null checks and before the file ID is looked at (checks
  // that need no document, a result Handle); returns 0 or the code that ends
  // the call. May be empty.
  std::function<int()> prepare;
  // The function's use of the selected nodes (null when the expression's
  // value is not a node set) in their document. Returns 0 or the call's code.
  std::function<int(xmlDoc* doc, xmlNodeSet* selection)> use;
};

// Runs the steps and returns the outcome's code: NULL_STRING_ARG for the first
// of `xPath`, `namespaces` and then `ownStrings` (the function's other string
// arguments, in the order they are checked) that is null; FILEID_NOT_VALID
// when no open document has the file ID (the expression is then not
// evaluated); the evaluation's code when it fails (its own line printed);
// otherwise the code of a step.
int run_query(double fileID, const StringArg& xPath, const StringArg& namespaces,
              std::initializer_list<const StringArg*> ownStrings, const QuerySteps& steps);

}  // namespace vardex
