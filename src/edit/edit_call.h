// The shape the four editing functions share, on the query functions' shell:
// their string arguments checked for null in order, their own argument checks,
// the document found by its file ID, the expression evaluated and the edit
// made, each refusal with its history line.
#pragma once

#include <libxml/xpath.h>

#include <functional>
#include <initializer_list>

#include "host/string_arg.h"

namespace vardex {

struct EditSteps {
  // The function's name, as its refusal lines begin.
  const char* function;
  // Checks that need no document (names, texts); made after the null checks
  // and before the file ID is looked at. Returns 0 or the code of the refusal.
  std::function<int()> checkArguments;
  // The edit of the document through the selected nodes (null when the
  // expression's value is not a node set). Returns 0 or the code of a
  // refusal, which leaves the document unchanged.
  std::function<int(xmlDoc* doc, xmlNodeSet* selection)> edit;
};

// Runs the shared steps and returns the outcome's code. `ownStrings` are the
// function's string arguments after `xPath` and `namespaces`, in the order
// they are checked. A refusal that has a history line prints it.
int run_edit(double fileID, const StringArg& xPath, const StringArg& namespaces,
             std::initializer_list<const StringArg*> ownStrings, const EditSteps& steps);

}  // namespace vardex
