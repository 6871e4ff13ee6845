/*
 * Finds an open document by its file ID and evaluates one expression in it, returning the
 * evaluation's code unchanged.
 */
#include "xpath/select_in_document.h"

#include <string>

#include "host/error_codes.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"

namespace vardex {

int select_in_document(double fileID, const char* unknownFileLine, const StringArg& xPath,
                       const StringArg& namespaces, xml::XPathObject& selected, xmlDoc** doc) {
  const OpenDocument* document = document_or_notice(fileID, unknownFileLine);
  if (document == nullptr) return FILEID_NOT_VALID;
  // Set before the evaluation, so the caller has the document even when the expression fails; an
  // unknown file ID leaves *doc untouched.
  if (doc != nullptr) *doc = document->doc();
  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();
  int code = 0;
  selected = execute_xpath_expression(document->doc(), xml::bytes(expression),
                                      xml::bytes(namespaceText), &code);
  return code;
}

}  // namespace vardex
