// XMLstrFmXPath: the text of every node an expression selects, joined by spaces.
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "xpath/print_xpath_nodes.h"
#include "xpath/select_in_document.h"

namespace vardex {

namespace {

int string_from_xpath(XMLstrFmXpathStruct* p, const StringArg& xPath, const StringArg& namespaces,
                      const StringArg& options) {
  if (!xPath.present() || !namespaces.present() || !options.present()) return NULL_STRING_ARG;

  Handle joined = WMNewHandle(0);
  if (joined == nullptr) return NOMEM;
  // From here on the host owns the handle: every outcome hands it back, empty
  // unless the nodes' text fills it.
  p->result = joined;

  xml::XPathObject selected;
  const int code = select_in_document(p->fileID, "XMLstrfmXPath: fileID isn't valid\r", xPath,
                                      namespaces, selected);
  if (code != 0) return code;
  return print_xpath_nodes(selected_nodes(selected), joined);
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLstrFmXPath(XMLstrFmXpathStruct* p) {
  StringArg xPath(p->xPath);
  StringArg namespaces(p->namespaces);
  StringArg options(p->options);  // must be present; its text changes nothing
  p->result = nullptr;
  return string_from_xpath(p, xPath, namespaces, options);
}
