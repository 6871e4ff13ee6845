// XMLlistAttr: the attributes of the nodes an XPath expression selects, in
// M_listAttr.
#include "host/parameter_blocks.h"
#include "host/result_rule.h"
#include "host/string_arg.h"
#include "listing/print_attr.h"
#include "listing/select_for_listing.h"

int XMLlistAttr(XMLlistAttrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  p->result = -1;
  xml::XPathObject selected;
  int code = select_for_listing(p->fileID, xPath, namespaces, "XMLlistAttr: fileID isn't valid\r",
                                selected);
  if (code == 0) code = print_attr(selected ? selected->nodesetval : nullptr);
  p->result = code == 0 ? 0 : -1;
  return code_for_host(code, Withheld::xpath_failures);
}
