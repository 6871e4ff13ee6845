// XMLsetNodeStr: replaces the content of every node an expression selects.
#include "edit/edit_call.h"
#include "edit/set_node_content.h"
#include "edit/text_rules.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "xml/xml_chars.h"

namespace vardex {

namespace {

// A null selection or a null entry matches nothing, so an empty selection is refused for no text
// and goes on to set_node_content, which returns 0 for it.
bool selects_any(xmlNodeSet* nodes, std::initializer_list<xmlElementType> types) {
  if (nodes == nullptr) return false;
  for (int i = 0; i < nodes->nodeNr; ++i) {
    const xmlNode* node = nodes->nodeTab[i];
    if (node == nullptr) continue;
    for (const xmlElementType type : types)
      if (node->type == type) return true;
  }
  return false;
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLsetNodeStr(XMLsetNodeStrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg content(p->content);
  // Both lambdas hold the arguments by reference, so the steps may be used only while this call's
  // locals live.
  const EditSteps steps{
      "XMLsetNodeStr",
      [&] { return is_xml_character_data(content.text()) ? 0 : static_cast<int>(INVALID_TEXT); },
      [&](xmlDoc* doc, xmlNodeSet* selection) {
        const std::string text = content.text();
        // Refused before anything changes, so the document stays whole.
        if (selects_any(selection, {XML_COMMENT_NODE}) && !is_comment_text(text))
          return static_cast<int>(INVALID_COMMENT_TEXT);
        // The text a?>b is refused when an instruction is among the selected nodes, yet stored
        // when only elements are.
        if (selects_any(selection, {XML_PI_NODE}) && !is_processing_instruction_text(text))
          return static_cast<int>(INVALID_PI_TEXT);
        // Elements, text and attributes are left out: there a character reference reads back as
        // the character it stands for.
        if (selects_any(selection, {XML_COMMENT_NODE, XML_PI_NODE, XML_CDATA_SECTION_NODE}) &&
            !fits_document_encoding(doc, text))
          return static_cast<int>(UNENCODABLE_TEXT);
        // This clears the entries of the selection, so every check that reads them has to come
        // first.
        return set_node_content(doc, selection, text);
      }};
  return run_edit(p->fileID, xPath, namespaces, {&content}, steps);
}
