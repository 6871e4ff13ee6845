// XMLdelNode: removes every node an expression selects, with all it holds.
#include "edit/delete_nodes.h"
#include "edit/edit_call.h"
#include "host/parameter_blocks.h"

using namespace vardex;

int XMLdelNode(XMLdelNodeStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const EditSteps steps{"XMLdelNode", nullptr, [](xmlDoc* doc, xmlNodeSet* selection) {
                          return delete_nodes(doc, selection);
                        }};
  return run_edit(p->fileID, xPath, namespaces, {}, steps);
}
