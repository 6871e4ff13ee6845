/*
 * Wraps an edit's callbacks as the steps of a query, so run_query drives the edit and each code
 * they return passes through report_refusal.
 */
#include "edit/edit_call.h"

#include "edit/refusals.h"
#include "xpath/query_call.h"

namespace vardex {

int run_edit(double fileID, const StringArg& xPath, const StringArg& namespaces,
             std::initializer_list<const StringArg*> ownStrings, const EditSteps& steps) {
  QuerySteps query{nullptr, [&steps](xmlDoc* doc, xmlNodeSet* selection) {
                     return report_refusal(steps.function, steps.edit(doc, selection));
                   }};
  // Calling an empty std::function throws, so prepare is set only when there are checks.
  if (steps.checkArguments) {
    query.prepare = [&steps] { return report_refusal(steps.function, steps.checkArguments()); };
  }
  return run_query(fileID, xPath, namespaces, ownStrings, query);
}

}  // namespace vardex
