// XMLstrFmXPath: the text of every node an expression selects, joined by spaces.
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/result_rule.h"
#include "host/string_arg.h"
#include "host/whole_number.h"
#include "store/registry.h"
#include "xpath/execute_xpath_expression.h"
#include "xpath/print_xpath_nodes.h"

namespace {

int string_from_xpath(XMLstrFmXpathStruct* p, const StringArg& xPath, const StringArg& namespaces,
                      const StringArg& options) {
  if (!xPath.present() || !namespaces.present() || !options.present()) return NULL_STRING_ARG;
  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();

  Handle joined = NewHandle(0);
  if (joined == nullptr) return NOMEM;
  // From here on the host owns the handle: every outcome hands it back, empty
  // unless the nodes' text fills it.
  p->result = joined;

  igorXMLfile* record = find_document(file_key(p->fileID));
  if (record == nullptr) {
    XOPNotice("XMLstrfmXPath: fileID isn't valid\r");
    return FILEID_NOT_VALID;
  }
  int code = 0;
  const xml::XPathObject selected = execute_xpath_expression(
      record->doc.get(), xml::bytes(expression), xml::bytes(namespaceText), &code);
  if (code != 0) return code;
  return print_xpath_nodes(selected ? selected->nodesetval : nullptr, joined);
}

}  // namespace

int XMLstrFmXPath(XMLstrFmXpathStruct* p) {
  StringArg xPath(p->xPath);
  StringArg namespaces(p->namespaces);
  StringArg options(p->options);  // must be present; its text changes nothing
  p->result = nullptr;
  return code_for_host(string_from_xpath(p, xPath, namespaces, options), Withheld::xpath_failures);
}
