// XMLstrValFmXPath: an expression's value as XPath's string() gives it, so
// string(@serial), concat(...) and name(/*) give their text, and a node set
// the string value of its first node in document order.
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "xpath/query_call.h"
#include "xpath/string_result.h"
#include "xpath/xpath_value.h"

using namespace vardex;

int XMLstrValFmXPath(XMLstrValFmXPathStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const ValueSteps steps{[p] { return new_string_result(p->result); },
                         [p](xmlXPathObject* value) {
                           const xml::String text = string_value(value);
                           if (!text) return static_cast<int>(NOMEM);
                           return PutCStringInHandle(xml::chars(text.get()), p->result);
                         }};
  return run_value_query(p->fileID, xPath, namespaces, steps);
}
