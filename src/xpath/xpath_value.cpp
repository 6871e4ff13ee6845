#include "xpath/xpath_value.h"

#include <libxml/xpathInternals.h>

#include "host/XOP.h"

namespace vardex {

namespace {

// Only a node set's conversion allocates: the string value of its first node.
bool is_node_set(const xmlXPathObject* value) {
  return value->type == XPATH_NODESET || value->type == XPATH_XSLT_TREE;
}

}  // namespace

// libxml2 (2.15.4) answers null from its casts only when an allocation fails:
// every node an expression can select has content, if only "".
xml::String string_value(xmlXPathObject* value) { return xml::String(xmlXPathCastToString(value)); }

int number_value(xmlXPathObject* value, double& number) {
  // xmlXPathCastToNumber would take a failed allocation for NaN, which is a
  // value; the node set's text is converted here so that it is an outcome.
  if (!is_node_set(value)) {
    number = xmlXPathCastToNumber(value);
    return 0;
  }
  const xml::String text = string_value(value);
  if (!text) return static_cast<int>(NOMEM);
  number = xmlXPathCastStringToNumber(text.get());
  return 0;
}

}  // namespace vardex
