// The one evaluation step shared by every XPath-based function: bind the
// caller's namespace prefixes, compile, evaluate.
#pragma once

#include <libxml/xpath.h>

#include "xml/xml_ptr.h"

namespace vardex {

// Evaluates `expression` against `doc` with the prefixes of `namespaces` bound
// (none bound when `namespaces` is null). On failure returns null, prints
// "Vardex: Failure with XPath expression\r" once, then what libxml2 said of the
// expression, and sets *errorSlot to 10003, 10004, 10005 or 10007; on success
// leaves *errorSlot untouched.
xml::XPathObject execute_xpath_expression(xmlDoc* doc, const xmlChar* expression,
                                          const xmlChar* namespaces, int* errorSlot);

// Registers every prefix=URI binding of `namespaces` in `context`. Returns 0,
// or 10004 when the text is invalid or a binding was refused (later bindings
// are still registered).
int register_namespaces(xmlXPathContext* context, const xmlChar* namespaces);

}  // namespace vardex
