// XMLsetNodeStr: replaces the content of every node an expression selects.
#include "edit/edit_call.h"
#include "edit/set_node_content.h"
#include "edit/text_rules.h"
#include "host/parameter_blocks.h"

namespace {

bool selects_a(xmlNodeSet* nodes, xmlElementType type) {
  if (nodes == nullptr) return false;
  for (int i = 0; i < nodes->nodeNr; ++i)
    if (nodes->nodeTab[i] != nullptr && nodes->nodeTab[i]->type == type) return true;
  return false;
}

}  // namespace

int XMLsetNodeStr(XMLsetNodeStrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg content(p->content);
  const EditSteps steps{
      "XMLsetNodeStr: fileID doesn't exist\r", nullptr,
      [&](xmlDoc* doc, xmlNodeSet* selection) {
        const std::string text = content.text();
        // Refused before anything changes, so the document stays whole.
        if (selects_a(selection, XML_COMMENT_NODE) && !is_comment_text(text))
          return refuse_comment_text("XMLsetNodeStr");
        if (selects_a(selection, XML_PI_NODE) && !is_processing_instruction_text(text))
          return refuse_processing_instruction_text("XMLsetNodeStr");
        return set_node_content(doc, selection, text);
      }};
  return run_edit(p->fileID, xPath, namespaces, {&content}, steps, p->result);
}
