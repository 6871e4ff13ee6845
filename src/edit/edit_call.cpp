#include "edit/edit_call.h"

#include "edit/refusals.h"
#include "host/error_codes.h"
#include "xpath/select_in_document.h"

namespace vardex {

namespace {

int edit_outcome(double fileID, const StringArg& xPath, const StringArg& namespaces,
                 std::initializer_list<const StringArg*> ownStrings, const EditSteps& steps) {
  if (!xPath.present() || !namespaces.present()) return NULL_STRING_ARG;
  for (const StringArg* string : ownStrings)
    if (!string->present()) return NULL_STRING_ARG;

  if (steps.checkArguments) {
    if (const int refused = steps.checkArguments()) return report_refusal(steps.function, refused);
  }

  xml::XPathObject selection;
  xmlDoc* doc = nullptr;
  const int code =
      select_in_document(fileID, steps.unknownFileLine, xPath, namespaces, selection, &doc);
  if (code != 0) return code;
  return report_refusal(steps.function, steps.edit(doc, selected_nodes(selection)));
}

}  // namespace

int run_edit(double fileID, const StringArg& xPath, const StringArg& namespaces,
             std::initializer_list<const StringArg*> ownStrings, const EditSteps& steps,
             double& result) {
  // Written first so that even a call that runs out of memory leaves a failure.
  result = -1;
  const int code = edit_outcome(fileID, xPath, namespaces, ownStrings, steps);
  if (code == 0) result = 0;
  return code;
}

}  // namespace vardex
