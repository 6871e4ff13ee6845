// XMLlistAttr: the attributes of the nodes an XPath expression selects, in
// M_listAttr.
#include <string>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/result_rule.h"
#include "host/string_arg.h"
#include "host/whole_number.h"
#include "listing/print_attr.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"

namespace {

int list_attributes(double fileID, const StringArg& xPath, const StringArg& namespaces) {
  if (!xPath.present() || !namespaces.present()) return NULL_STRING_ARG;
  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();

  igorXMLfile* record = find_document(file_key(fileID));
  if (record == nullptr) {
    XOPNotice("XMLlistAttr: fileID isn't valid\r");
    return FILEID_NOT_VALID;
  }
  int code = 0;
  const xml::XPathObject selected = execute_xpath_expression(
      record->doc.get(), xml::bytes(expression), xml::bytes(namespaceText), &code);
  if (code != 0) return code;
  return print_attr(selected ? selected->nodesetval : nullptr);
}

}  // namespace

int XMLlistAttr(XMLlistAttrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  p->result = -1;
  const int code = list_attributes(p->fileID, xPath, namespaces);
  p->result = code == 0 ? 0 : -1;
  return code_for_host(code, Withheld::xpath_failures);
}
