// Fuzz target for node paths: the path builder in both of its modes, asked in
// several orders through one builder and in ranges through builders started
// in the middle, against libxml2's xmlGetNodePath and the
// one-shot VornxmlGetNodePath, on documents made from the input.
//
// Input: a first byte whose low bit chooses how the document is made. Set:
// the rest is a program that builds a tree (elements with and without
// prefixes and default namespaces, like and unlike siblings, texts side by
// side, CDATA, comments, processing instructions, attributes, entity
// references, fragments, a DTD, names long enough to be cut, deep nesting). Clear: the
// rest is parsed as XML, entity references kept as nodes or substituted.
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "support/reference_node_path.h"
#include "xml/node_path.h"
#include "xml/xml_ptr.h"

using namespace vardex;

namespace {

using vardex_test::VornxmlGetNodePath;
using Path = std::optional<std::string>;

constexpr size_t kMostNodes = 1500;

void quiet(void*, const char*, ...) {}
xmlParserInputPtr refuse_external(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// Appends without libxml2's merging of neighbouring texts, so that texts can
// stand side by side as separate siblings.
void append_child(xmlNode* parent, xmlNode* child) {
  child->parent = parent;
  child->doc = parent->doc;
  if (parent->last == nullptr) {
    parent->children = parent->last = child;
  } else {
    child->prev = parent->last;
    parent->last->next = child;
    parent->last = child;
  }
}

class TreeProgram {
 public:
  explicit TreeProgram(fuzz::Input& input) : input_(input) {}

  xml::Doc run() {
    xml::Doc doc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* root = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "r", nullptr);
    xmlDocSetRootElement(doc.get(), root);
    p_ = xmlNewNs(root, BAD_CAST "urn:x", BAD_CAST "p");
    q_ = xmlNewNs(root, BAD_CAST "urn:x", BAD_CAST "q");  // same URI, other prefix
    r_ = xmlNewNs(root, BAD_CAST "urn:y", BAD_CAST "r");
    xmlNode* current = root;
    const std::string longName(input_.flag() ? 200 : 600, 'n');
    for (size_t made = 0; !input_.empty() && made < kMostNodes; ++made) {
      xmlNode* top = reinterpret_cast<xmlNode*>(doc.get());
      switch (input_.below(12)) {
        case 0:
        case 1: {  // an element, which becomes the current node
          static const char* const names[] = {"a", "b", "a", "book"};
          xmlNode* element =
              xmlNewDocNode(doc.get(), nullptr, BAD_CAST names[input_.below(4)], nullptr);
          switch (input_.below(6)) {
            case 0: element->ns = p_; break;
            case 1: element->ns = q_; break;
            case 2: element->ns = r_; break;
            case 3: element->ns = xmlNewNs(element, BAD_CAST "urn:d", nullptr); break;
            case 4: xmlNodeSetName(element, BAD_CAST longName.c_str()); break;
            default: break;
          }
          append_child(current == top && input_.flag() ? root : current, element);
          current = element;
          break;
        }
        case 2:  // up one level, up to the document itself
          if (current->parent != nullptr) current = current->parent;
          break;
        case 3: append_child(current, xmlNewDocText(doc.get(), BAD_CAST "t")); break;
        case 4: append_child(current, xmlNewCDataBlock(doc.get(), BAD_CAST "c", 1)); break;
        case 5: append_child(current, xmlNewDocComment(doc.get(), BAD_CAST "c")); break;
        case 6: {
          static const char* const targets[] = {"s", "t", "s"};
          const std::string target =
              input_.flag() ? targets[input_.below(3)] : longName.substr(0, 150);
          append_child(current, xmlNewDocPI(doc.get(), BAD_CAST target.c_str(), nullptr));
          break;
        }
        case 7:
          if (current->type == XML_ELEMENT_NODE) {
            static const char* const names[] = {"id", "lang", "id"};
            const std::string name = input_.flag() ? names[input_.below(3)] : longName;
            xmlNs* ns = input_.pick(std::vector<xmlNs*>{nullptr, p_, q_, r_});
            xmlNewNsProp(current, ns, BAD_CAST name.c_str(), BAD_CAST "v");
          }
          break;
        case 8: append_child(current, xmlNewReference(doc.get(), BAD_CAST "&e;")); break;
        case 9: {
          // A kind without a step rule inside the tree: what is opened below
          // it has such a step above it.
          xmlNode* fragment = xmlNewDocFragment(doc.get());
          append_child(current, fragment);
          current = fragment;
          break;
        }
        case 10:
          if (doc->intSubset == nullptr) {
            xmlCreateIntSubset(doc.get(), BAD_CAST "r", nullptr, nullptr);
            xmlAddDocEntity(doc.get(), BAD_CAST "e", XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr,
                            BAD_CAST "x");
          }
          break;
        default: {  // several like siblings at once, in the namespace of their parent
          // The document node is no xmlNode past its type: it has no namespace.
          xmlNs* ns = current->type == XML_ELEMENT_NODE ? current->ns : nullptr;
          for (int i = 0; i < 3; ++i)
            append_child(current, xmlNewDocNode(doc.get(), ns, BAD_CAST "a", nullptr));
          break;
        }
      }
    }
    return doc;
  }

 private:
  fuzz::Input& input_;
  xmlNs* p_ = nullptr;
  xmlNs* q_ = nullptr;
  xmlNs* r_ = nullptr;
};

// Every node below `node` and its following siblings: attributes and their
// text, DTD declarations and entity content. Entity references are not
// entered, so entity content is visited once, under its declaration.
void collect(xmlNode* node, std::vector<xmlNode*>& out) {
  for (; node != nullptr; node = node->next) {
    out.push_back(node);
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        out.push_back(reinterpret_cast<xmlNode*>(attribute));
        collect(attribute->children, out);
      }
    }
    if (node->type != XML_ENTITY_REF_NODE) collect(node->children, out);
  }
}

Path owned(xmlChar* text) {
  const xml::String path(text);
  if (!path) return std::nullopt;
  return std::string(xml::chars(path.get()));
}

Path text_of(const std::optional<std::string_view>& path) {
  if (!path) return std::nullopt;
  return std::string(*path);
}

void check_paths(xmlDoc* doc, fuzz::Input& order) {
  std::vector<xmlNode*> nodes{reinterpret_cast<xmlNode*>(doc)};
  collect(doc->children, nodes);
  const xml::XPathContext context(xmlXPathNewContext(doc));
  const xml::XPathObject namespaces(context ? xmlXPathEval(BAD_CAST "//namespace::*", context.get())
                                            : nullptr);
  if (namespaces && namespaces->nodesetval) {
    const xmlNodeSet* set = namespaces->nodesetval;
    nodes.insert(nodes.end(), set->nodeTab, set->nodeTab + set->nodeNr);
  }

  std::vector<Path> libxml2(nodes.size());
  std::vector<Path> listing(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    libxml2[i] = owned(xmlGetNodePath(nodes[i]));
    listing[i] = owned(VornxmlGetNodePath(nodes[i]));
    fuzz::require(listing[i].has_value(), "the one-shot path gives none for a node");
    // Where libxml2 gives a path at all, the listings' path is the same text,
    // unless it is long enough for the listings' cuts (98 bytes a name).
    fuzz::require(!libxml2[i] || libxml2[i]->size() >= 98 || listing[i] == libxml2[i],
                  "the one-shot path differs from libxml2's");
  }

  std::vector<size_t> forwards(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) forwards[i] = i;
  std::vector<size_t> backwards(forwards.rbegin(), forwards.rend());
  std::vector<size_t> shuffled = forwards;
  for (size_t i = shuffled.size(); i > 1; --i)
    std::swap(shuffled[i - 1], shuffled[(order.byte() * 251u + order.byte()) % i]);

  // Each order through builders of its own (a builder counts nodes asked in
  // document order on the way and turns to counting whole parents at the first
  // node out of it), then all of them through one pair of builders.
  NodePathBuilder libxml2Builder(NodePathMode::libxml2);
  NodePathBuilder listingBuilder(NodePathMode::listing);
  const auto check = [&](NodePathBuilder& compatible, NodePathBuilder& listed, size_t i) {
    fuzz::require(text_of(compatible.path(nodes[i])) == libxml2[i],
                  "libxml2 mode differs from xmlGetNodePath");
    fuzz::require(text_of(listed.path(nodes[i])) == listing[i],
                  "listing mode differs from VornxmlGetNodePath");
  };
  for (const auto* sequence : {&forwards, &shuffled, &backwards}) {
    NodePathBuilder compatible(NodePathMode::libxml2);
    NodePathBuilder listed(NodePathMode::listing);
    for (const size_t i : *sequence) check(compatible, listed, i);
  }
  for (const auto* sequence : {&shuffled, &forwards, &backwards}) {
    for (const size_t i : *sequence) check(libxml2Builder, listingBuilder, i);
  }
  fuzz::require(!libxml2Builder.path(nullptr) && !listingBuilder.path(nullptr),
                "a null node has a path");

  // The forward order cut into ranges, each through builders started at the
  // counts node_path_starts() gives for its first node, as the workers of one
  // call are.
  std::vector<size_t> cuts{0};
  for (size_t r = order.below(5); r > 0 && nodes.size() > 1; --r)
    cuts.push_back(1 + (order.byte() * 251u + order.byte()) % (nodes.size() - 1));
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<const xmlNode*> firsts;
  for (const size_t cut : cuts) firsts.push_back(nodes[cut]);
  const std::vector<NodePathStart> starts = node_path_starts(firsts);
  for (size_t r = 0; r < cuts.size(); ++r) {
    NodePathBuilder compatible(NodePathMode::libxml2);
    NodePathBuilder listed(NodePathMode::listing);
    compatible.start_at(starts[r]);
    listed.start_at(starts[r]);
    const size_t end = r + 1 < cuts.size() ? cuts[r + 1] : nodes.size();
    for (size_t i = cuts[r]; i < end; ++i) check(compatible, listed, i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quietened = [] {
    xmlSetGenericErrorFunc(nullptr, quiet);
    xmlSetExternalEntityLoader(refuse_external);
    return true;
  }();
  static_cast<void>(quietened);

  fuzz::Input input(data, size);
  const uint8_t how = input.byte();
  xml::Doc doc;
  if (how & 1) {
    doc = TreeProgram(input).run();
  } else {
    const std::string text = input.rest();
    const int options = XML_PARSE_NONET | ((how & 2) ? XML_PARSE_NOENT : 0);
    doc.reset(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), "fuzz.xml", nullptr, options));
  }
  if (!doc) return 0;
  fuzz::Input order(data, size);  // the input again, as the source of one order
  check_paths(doc.get(), order);
  return 0;
}
