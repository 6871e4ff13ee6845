#include "xpath/select_in_document.h"

#include <string>

#include "host/error_codes.h"
#include "host/whole_number.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"

int select_in_document(double fileID, const char* unknownFileLine, const StringArg& xPath,
                       const StringArg& namespaces, xml::XPathObject& selected, xmlDoc** doc) {
  igorXMLfile* record = find_document(file_key(fileID));
  if (record == nullptr) {
    XOPNotice(unknownFileLine);
    return FILEID_NOT_VALID;
  }
  if (doc != nullptr) *doc = record->doc.get();
  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();
  int code = 0;
  selected = execute_xpath_expression(record->doc.get(), xml::bytes(expression),
                                      xml::bytes(namespaceText), &code);
  return code;
}
