/*
 * Turns a file ID and two string arguments into an XPath result, stopping at the first check that
 * fails.
 */
#include "listing/select_for_listing.h"

#include <string>

#include "host/error_codes.h"
#include "host/whole_number.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"

int select_for_listing(double fileID, const StringArg& xPath, const StringArg& namespaces,
                       const char* invalidFileLine, xml::XPathObject& selected) {
  if (!xPath.present() || !namespaces.present()) return NULL_STRING_ARG;
  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();

  // The ID is rounded to a whole key, so 2.5 looks up 3.
  igorXMLfile* record = find_document(file_key(fileID));
  if (record == nullptr) {
    XOPNotice(invalidFileLine);
    return FILEID_NOT_VALID;
  }
  int code = 0;
  // Both strings are local copies that last until the evaluation returns.
  selected = execute_xpath_expression(record->doc.get(), xml::bytes(expression),
                                      xml::bytes(namespaceText), &code);
  return code;
}
