#include "edit/add_nodes.h"

#include <libxml/entities.h>

#include <vector>

#include "edit/id_table.h"
#include "edit/text_rules.h"
#include "host/XOP.h"
#include "host/error_codes.h"
#include "xml/xml_ptr.h"

namespace {

// The deepest level libxml2 2.9.14 reads without its huge-document option:
// documents nested 257 elements deep open, 258 do not. The root is level 1.
constexpr int kDeepestLevel = 257;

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
             type == XML_ENTITY_NODE || type == XML_DOCUMENT_NODE ||
             type == XML_DOCUMENT_FRAG_NODE;
    default:
      return false;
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

// Whether text added to the selected attributes would give two the same ID.
bool ids_clash(xmlDoc* doc, xmlNodeSet* nodes, const std::string& content) {
  NewIds ids(doc);
  for (xmlAttr* attr : selected_attributes(nodes)) {
    const xml::String value(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr)));
    ids.note(attr, (value ? std::string(xml::chars(value.get())) : std::string()) + content);
  }
  return ids.clash();
}

}  // namespace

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
      if (ids_clash(doc, nodes, content)) return DUPLICATE_ID;
      const IdsFollowValues follows(selected_attributes(nodes));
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
