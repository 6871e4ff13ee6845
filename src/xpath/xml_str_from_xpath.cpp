// XMLstrFmXPath: the text of every node an expression selects, joined by spaces.
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "xpath/joined_text.h"
#include "xpath/query_call.h"
#include "xpath/string_result.h"

using namespace vardex;

int XMLstrFmXPath(XMLstrFmXpathStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg options(p->options);  // must be present; its text changes nothing
  const QuerySteps steps{
      [p] { return new_string_result(p->result); },
      [p](xmlDoc*, xmlNodeSet* selection) { return store_joined_text(selection, p->result); }};
  return run_query(p->fileID, xPath, namespaces, {&options}, steps);
}
