/*
 * Runs one XPath query against an open document. Both entry points go through evaluate_then and
 * differ only in what they pass on: the node set or the whole value. A nonzero code from one stage
 * ends the call at once and is returned unchanged. The value lives only until evaluate_then
 * returns, so a step must copy what it wants to keep.
 */
#include "xpath/query_call.h"

#include <string>

#include "host/error_codes.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"

namespace vardex {

namespace {

// The shell's steps up to the evaluation, then `use` of the value in its
// document; its callers pick what of the value their function is given.
template <typename Use>
int evaluate_then(double fileID, const StringArg& xPath, const StringArg& namespaces,
                  std::initializer_list<const StringArg*> ownStrings,
                  const std::function<int()>& prepare, const Use& use) {
  if (!xPath.present() || !namespaces.present()) return NULL_STRING_ARG;
  for (const StringArg* string : ownStrings)
    if (!string->present()) return NULL_STRING_ARG;
  // Calling an empty std::function throws, so a query without preparation passes by here.
  if (prepare) {
    if (const int code = prepare()) return code;
  }

  OpenDocument* document = document_of(fileID);
  if (document == nullptr) return FILEID_NOT_VALID;
  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();
  int code = 0;
  const xml::XPathObject value = execute_xpath_expression(document->doc(), xml::bytes(expression),
                                                          xml::bytes(namespaceText), &code);
  if (code != 0) return code;
  return use(document->doc(), value.get());
}

}  // namespace

int run_query(double fileID, const StringArg& xPath, const StringArg& namespaces,
              std::initializer_list<const StringArg*> ownStrings, const QuerySteps& steps) {
  return evaluate_then(fileID, xPath, namespaces, ownStrings, steps.prepare,
                       [&steps](xmlDoc* doc, xmlXPathObject* value) {
                         // A number, string or boolean has a null nodesetval, so the step must
                         // accept null.
                         return steps.use(doc, value != nullptr ? value->nodesetval : nullptr);
                       });
}

int run_value_query(double fileID, const StringArg& xPath, const StringArg& namespaces,
                    const ValueSteps& steps) {
  // The list of own strings is empty: only the expression and the namespaces are checked for null.
  return evaluate_then(fileID, xPath, namespaces, {}, steps.prepare,
                       [&steps](xmlDoc*, xmlXPathObject* value) { return steps.use(value); });
}

}  // namespace vardex
