#include "edit/edit_call.h"

#include <string>

#include "host/error_codes.h"
#include "host/result_rule.h"
#include "host/whole_number.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"

namespace {

int edit_outcome(double fileID, const StringArg& xPath, const StringArg& namespaces,
                 std::initializer_list<const StringArg*> ownStrings, const EditSteps& steps) {
  if (!xPath.present() || !namespaces.present()) return NULL_STRING_ARG;
  for (const StringArg* string : ownStrings)
    if (!string->present()) return NULL_STRING_ARG;

  if (steps.checkArguments) {
    if (const int refused = steps.checkArguments()) return refused;
  }

  igorXMLfile* record = find_document(file_key(fileID));
  if (record == nullptr) {
    XOPNotice(steps.unknownFileLine);
    return FILEID_NOT_VALID;
  }

  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();
  int code = 0;
  const xml::XPathObject selection = execute_xpath_expression(
      record->doc.get(), xml::bytes(expression), xml::bytes(namespaceText), &code);
  if (code != 0) return code;
  return steps.edit(record->doc.get(), selection ? selection->nodesetval : nullptr);
}

}  // namespace

int run_edit(double fileID, const StringArg& xPath, const StringArg& namespaces,
             std::initializer_list<const StringArg*> ownStrings, const EditSteps& steps,
             double& result) {
  // Written first so that even a call that runs out of memory leaves a failure.
  result = -1;
  const int code = edit_outcome(fileID, xPath, namespaces, ownStrings, steps);
  if (code == 0) result = 0;
  return code_for_host(code, Withheld::xpath_failures);
}
