#include "xpath/execute_xpath_expression.h"

#include <libxml/xpathInternals.h>

#include <cstring>

#include "host/XOP.h"
#include "host/error_codes.h"
#include "xml/error_collector.h"
#include "xml/error_lines.h"
#include "xpath/namespace_text.h"

namespace vardex {

int register_namespaces(xmlXPathContext* context, const xmlChar* namespaces) {
  // libxml2 wants each prefix and URI zero-terminated: they are cut out of a
  // working copy by ending them in place, at their "=" and at the space after
  // the URI. Those bytes belong to no other binding, so the views stay intact.
  xml::String copy(xmlStrdup(namespaces));
  if (!copy) return NAMESPACE_BINDING_FAILED;
  char* text = reinterpret_cast<char*>(copy.get());
  const NamespaceText reading = read_namespace_text(std::string_view(text, std::strlen(text)));

  int outcome = reading.valid ? 0 : NAMESPACE_BINDING_FAILED;
  for (const NamespaceBinding& binding : reading.bindings) {
    char* prefix = const_cast<char*>(binding.prefix.data());
    char* uri = const_cast<char*>(binding.uri.data());
    prefix[binding.prefix.size()] = '\0';
    uri[binding.uri.size()] = '\0';
    if (xmlXPathRegisterNs(context, reinterpret_cast<const xmlChar*>(prefix),
                           reinterpret_cast<const xmlChar*>(uri)) != 0) {
      outcome = NAMESPACE_BINDING_FAILED;
    }
  }
  return outcome;
}

xml::XPathObject execute_xpath_expression(xmlDoc* doc, const xmlChar* expression,
                                          const xmlChar* namespaces, int* errorSlot) {
  // What libxml2 says of the expression follows the failure line.
  const ErrorCollector reasons;
  const auto fail = [errorSlot, &reasons](int code) {
    *errorSlot = code;
    XOPNotice("Vardex: Failure with XPath expression\r");
    print_reasons(reasons.errors());
    return xml::XPathObject();
  };

  xml::XPathContext context(xmlXPathNewContext(doc));
  if (!context) return fail(XPATH_CONTEXT_FAILED);
  if (namespaces != nullptr && register_namespaces(context.get(), namespaces) != 0) {
    return fail(NAMESPACE_BINDING_FAILED);
  }
  const xml::XPathCompExpr compiled(xmlXPathCtxtCompile(context.get(), expression));
  if (!compiled) return fail(XPATH_COMPILE_FAILED);
  xml::XPathObject result(xmlXPathCompiledEval(compiled.get(), context.get()));
  if (!result) return fail(XPATH_EVAL_FAILED);
  return result;
}

}  // namespace vardex
