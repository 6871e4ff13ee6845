// XMLaddNode: appends a new element, text or comment to every node an
// expression selects.
#include <libxml/entities.h>
#include <libxml/xpath.h>

#include <string>
#include <vector>

#include "edit/edit_call.h"
#include "edit/id_table.h"
#include "edit/text_rules.h"
#include "host/XOP.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/whole_number.h"
#include "xml/parse_document.h"
#include "xml/xml_chars.h"
#include "xml/xml_names.h"
#include "xml/xml_ptr.h"

namespace vardex {

namespace {

// Whether a selected node of `type` takes a new child of `kind`.
bool accepts(xmlElementType type, int kind) {
  switch (kind) {
    case XML_ELEMENT_NODE:
      return type == XML_ELEMENT_NODE || type == XML_ENTITY_REF_NODE || type == XML_ENTITY_NODE ||
             type == XML_DOCUMENT_NODE || type == XML_DOCUMENT_FRAG_NODE;
    case XML_TEXT_NODE:
      return type == XML_ELEMENT_NODE || type == XML_ATTRIBUTE_NODE ||
             type == XML_ENTITY_REF_NODE || type == XML_ENTITY_NODE ||
             type == XML_DOCUMENT_FRAG_NODE;
    case XML_COMMENT_NODE:
      return type == XML_ELEMENT_NODE || type == XML_TEXT_NODE || type == XML_ENTITY_REF_NODE ||
             type == XML_ENTITY_NODE || type == XML_DOCUMENT_NODE || type == XML_DOCUMENT_FRAG_NODE;
    default: return false;
  }
}

// A second root element would make a document no parser reads back.
bool has_root_already(const xmlNode* target) {
  return target->type == XML_DOCUMENT_NODE &&
         xmlDocGetRootElement(reinterpret_cast<const xmlDoc*>(target)) != nullptr;
}

// Whether a child of `target` would lie deeper than the parser reads back.
// The climb stops once past the limit.
bool child_too_deep(const xmlNode* target) {
  int level = 1;
  for (const xmlNode* up = target; up != nullptr && up->type != XML_DOCUMENT_NODE;
       up = up->parent) {
    if (++level > kDeepestLevel) return true;
  }
  return false;
}

struct NewElement {
  xmlNode* parent;
  xmlNs* ns;
};

// The targets of a new element and the namespace its prefix has at each, or
// the code of the refusal.
int plan_elements(xmlDoc* doc, xmlNodeSet* nodes, const QualifiedName& name,
                  std::vector<NewElement>& plan) {
  for (int i = 0; i < nodes->nodeNr; ++i) {
    xmlNode* target = nodes->nodeTab[i];
    if (target == nullptr || !accepts(target->type, XML_ELEMENT_NODE) || has_root_already(target))
      continue;
    if (child_too_deep(target)) return TOO_DEEP;
    // Without a prefix the element takes its parent's namespace (xmlNewChild
    // is given none). That is deliberate: a name added under an element in a
    // namespace means an element of that namespace, and it is written so
    // that it reads back in it.
    xmlNs* ns = nullptr;
    if (!name.prefix.empty()) {
      ns = xmlSearchNs(doc, target, xml::bytes(name.prefix));
      if (ns == nullptr) return INVALID_XML_NAME;  // the saved file would hold an unbound prefix
    }
    plan.push_back({target, ns});
  }
  return 0;
}

std::vector<xmlAttr*> selected_attributes(xmlNodeSet* nodes) {
  std::vector<xmlAttr*> attrs;
  for (int i = 0; i < nodes->nodeNr; ++i) {
    xmlNode* node = nodes->nodeTab[i];
    if (node != nullptr && node->type == XML_ATTRIBUTE_NODE)
      attrs.push_back(reinterpret_cast<xmlAttr*>(node));
  }
  return attrs;
}

// The refusal of text added to the selected attributes, or 0: SPACED_VALUE
// when the DTD's type for one would read its new value back otherwise,
// DUPLICATE_ID when two would hold the same ID.
int attribute_text_refusal(xmlDoc* doc, xmlNodeSet* nodes, const std::string& content) {
  NewIds ids(doc);
  for (xmlAttr* attr : selected_attributes(nodes)) {
    const xml::String value(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr)));
    const std::string extended =
        (value ? std::string(xml::chars(value.get())) : std::string()) + content;
    if (!attribute_value_reads_back(doc, attr->parent, attr->ns, attr->name, extended))
      return SPACED_VALUE;
    ids.note(attr, extended);
  }
  return ids.clash() ? DUPLICATE_ID : 0;
}

// Appends a new last child of `kind` (1 element named `name`, 3 text, 8
// comment) to every selected node that accepts one, in selection order;
// other kinds add nothing. The new node holds `content` as given (a comment
// with XML's line ends). Returns 0, or with nothing added: NOMEM when the
// text could not be escaped; for an element, INVALID_XML_NAME when its prefix
// is bound at no namespace at some target, TOO_DEEP when it would lie deeper
// than the parser reads back; for text added to attributes, SPACED_VALUE or
// DUPLICATE_ID (see attribute_text_refusal).
int add_nodes(xmlDoc* doc, xmlNodeSet* nodes, const QualifiedName& name, int kind,
              const std::string& content) {
  if (nodes == nullptr || nodes->nodeNr == 0) return 0;
  // xmlNewChild parses its content for entity references; text and comments
  // keep theirs literally.
  const xml::String escaped(xmlEncodeEntitiesReentrant(doc, xml::bytes(content)));
  if (!escaped) return NOMEM;

  switch (kind) {
    case XML_ELEMENT_NODE: {
      std::vector<NewElement> plan;
      if (const int refused = plan_elements(doc, nodes, name, plan)) return refused;
      for (const NewElement& element : plan)
        xmlNewChild(element.parent, element.ns, xml::bytes(name.local),
                    content.empty() ? nullptr : escaped.get());
      break;
    }
    case XML_TEXT_NODE: {
      if (const int refused = attribute_text_refusal(doc, nodes, content)) return refused;
      GivenUpIds givenUp(doc);
      const IdsFollowValues follows(selected_attributes(nodes), givenUp);
      for (int i = 0; i < nodes->nodeNr; ++i) {
        xmlNode* target = nodes->nodeTab[i];
        if (target != nullptr && accepts(target->type, kind))
          xmlAddChild(target, xmlNewText(xml::bytes(content)));
      }
      break;
    }
    case XML_COMMENT_NODE: {
      // A comment added to a text node joins its text, which keeps its CRs.
      const std::string lineEnded = with_xml_line_ends(content);
      for (int i = 0; i < nodes->nodeNr; ++i) {
        xmlNode* target = nodes->nodeTab[i];
        if (target == nullptr || !accepts(target->type, kind)) continue;
        const std::string& text = target->type == XML_TEXT_NODE ? content : lineEnded;
        xmlAddChild(target, xmlNewComment(xml::bytes(text)));
      }
      break;
    }
  }
  return 0;
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLaddNode(XMLaddNodeStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg nodeName(p->nodeName);
  const StringArg content(p->content);
  const int kind = whole_number_32(p->nodeType);
  const EditSteps steps{
      "XMLaddNode",
      [&] {
        // The name is checked for every kind, though only elements use it.
        if (!qualified_name(nodeName.text())) return static_cast<int>(INVALID_XML_NAME);
        if (!is_xml_character_data(content.text())) return static_cast<int>(INVALID_TEXT);
        if (kind == XML_COMMENT_NODE && !is_comment_text(content.text()))
          return static_cast<int>(INVALID_COMMENT_TEXT);
        return 0;
      },
      [&](xmlDoc* doc, xmlNodeSet* selection) {
        if (kind == XML_ELEMENT_NODE && !fits_document_encoding(doc, nodeName.text()))
          return static_cast<int>(INVALID_XML_NAME);
        if (kind == XML_COMMENT_NODE && !fits_document_encoding(doc, content.text()))
          return static_cast<int>(UNENCODABLE_TEXT);
        return add_nodes(doc, selection, *qualified_name(nodeName.text()), kind, content.text());
      }};
  return run_edit(p->fileID, xPath, namespaces, {&nodeName, &content}, steps);
}
