#include "xpath/query_call.h"

#include <string>

#include "host/error_codes.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"

namespace vardex {

int run_query(double fileID, const StringArg& xPath, const StringArg& namespaces,
              std::initializer_list<const StringArg*> ownStrings, const QuerySteps& steps) {
  if (!xPath.present() || !namespaces.present()) return NULL_STRING_ARG;
  for (const StringArg* string : ownStrings)
    if (!string->present()) return NULL_STRING_ARG;
  if (steps.prepare) {
    if (const int code = steps.prepare()) return code;
  }

  OpenDocument* document = document_of(fileID);
  if (document == nullptr) return FILEID_NOT_VALID;
  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();
  int code = 0;
  const xml::XPathObject selected = execute_xpath_expression(
      document->doc(), xml::bytes(expression), xml::bytes(namespaceText), &code);
  if (code != 0) return code;
  return steps.use(document->doc(), selected ? selected->nodesetval : nullptr);
}

}  // namespace vardex
