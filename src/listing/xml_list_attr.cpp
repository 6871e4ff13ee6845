// XMLlistAttr: the attributes of the nodes an XPath expression selects, in
// M_listAttr.
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "listing/print_attr.h"
#include "xpath/select_in_document.h"

int XMLlistAttr(XMLlistAttrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  p->result = -1;
  xml::XPathObject selected;
  int code = !xPath.present() || !namespaces.present()
                 ? NULL_STRING_ARG
                 : select_in_document(p->fileID, "XMLlistAttr: fileID isn't valid\r", xPath,
                                      namespaces, selected);
  if (code == 0) code = print_attr(selected_nodes(selected));
  p->result = code == 0 ? 0 : -1;
  return code;
}
