// XMLnumFmXPath: an expression's value as XPath's number() gives it, so
// count(), sum(), comparisons and number(@x) give their number, and a node
// set the number of its first node's string value. A value that is no number
// is NaN, and that is the call's value, not a failure.
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "xpath/query_call.h"
#include "xpath/xpath_value.h"

using namespace vardex;

int XMLnumFmXPath(XMLnumFmXPathStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const ValueSteps steps{nullptr, [p](xmlXPathObject* value) {
                           double number = 0;
                           const int code = number_value(value, number);
                           p->result = number;
                           return code;
                         }};
  return run_value_query(p->fileID, xPath, namespaces, steps);
}
