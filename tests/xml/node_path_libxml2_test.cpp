// The path builder against libxml2's own xmlGetNodePath (libxml2 mode) and
// the listings' one-shot path function (listing mode), byte for byte, and the
// one-shot function against libxml2 where no cut applies, for every node of
// documents that hold every kind of node, many siblings, deep nesting and
// names long enough to be cut.
#include <libxml/HTMLparser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference_node_path.h"
#include "support/xml_text.h"
#include "xml/node_path.h"

using namespace vardex;

namespace {

using vardex_test::parse_xml;
using vardex_test::select;
using vardex_test::VornxmlGetNodePath;
using Path = std::optional<std::string>;

// Every node reachable from `node` and its following siblings: attributes and
// their text, DTD declarations and entity content. Entity references are not
// entered, so entity content is visited once, under its declaration.
void collect(xmlNode* node, std::vector<xmlNode*>& out) {
  for (; node != nullptr; node = node->next) {
    out.push_back(node);
    if (node->type == XML_ELEMENT_NODE) {
      for (xmlAttr* attribute = node->properties; attribute != nullptr;
           attribute = attribute->next) {
        out.push_back(reinterpret_cast<xmlNode*>(attribute));
        collect(attribute->children, out);
      }
    }
    if (node->type != XML_ENTITY_REF_NODE) collect(node->children, out);
  }
}

struct Corpus {
  xml::Doc doc;
  std::vector<xmlNode*> nodes;
  vardex_test::Selection namespaceNodes;
  std::vector<xml::Node> detached;
};

Corpus corpus_of(xml::Doc doc) {
  Corpus corpus{std::move(doc), {}, {}, {}};
  if (!corpus.doc) return corpus;
  corpus.nodes.push_back(reinterpret_cast<xmlNode*>(corpus.doc.get()));
  collect(corpus.doc->children, corpus.nodes);
  corpus.namespaceNodes = select(corpus.doc.get(), "//namespace::*");
  corpus.nodes.insert(corpus.nodes.end(), corpus.namespaceNodes.nodes.begin(),
                      corpus.namespaceNodes.nodes.end());
  return corpus;
}

Path libxml2_path(const xmlNode* node) {
  const xml::String path(xmlGetNodePath(node));
  if (!path) return std::nullopt;
  return std::string(xml::chars(path.get()));
}

Path text_of(const std::optional<std::string_view>& path) {
  if (!path) return std::nullopt;
  return std::string(*path);
}

std::string show(const Path& path) { return path ? "\"" + path->substr(0, 200) + "\"" : "none"; }

// Compares `produce` with `expected` for the nodes in `order`, and reports the
// first few differences in one failure.
template <typename Produce>
void expect_same(const char* what, const std::vector<xmlNode*>& nodes,
                 const std::vector<Path>& expected, const std::vector<size_t>& order,
                 Produce produce) {
  std::ostringstream differences;
  int count = 0;
  for (const size_t i : order) {
    const Path got = produce(nodes[i]);
    if (got != expected[i] && ++count <= 5) {
      differences << "\n  node " << i << " (type " << nodes[i]->type << "): expected "
                  << show(expected[i]) << ", got " << show(got);
    }
  }
  EXPECT_EQ(count, 0) << what << differences.str();
}

void expect_all_paths_like_libxml2(const Corpus& corpus) {
  ASSERT_TRUE(corpus.doc);
  const std::vector<xmlNode*>& nodes = corpus.nodes;
  // libxml2 gives no path when its walk meets a kind without a step rule of
  // its own (namespace, DTD, declarations, entity references, fragments); the
  // listings write "?" for such a step instead, and go on upwards. Where
  // libxml2 gives one, the listings' text is the same but for their cuts of
  // long names and paths, which libxml2 no longer makes.
  std::vector<Path> compatible;
  std::vector<Path> listing;
  bool anyNamespaceNode = false;
  for (const xmlNode* node : nodes) {
    compatible.push_back(libxml2_path(node));
    if (node->type == XML_NAMESPACE_DECL) {
      anyNamespaceNode = true;
      listing.push_back("?");
      continue;
    }
    const xml::String own(VornxmlGetNodePath(node));
    ASSERT_TRUE(own);
    const std::string text = xml::chars(own.get());
    if (!compatible.back()) {
      EXPECT_NE(text.find('?'), std::string::npos);
    } else if (compatible.back()->size() < 98) {
      EXPECT_EQ(text, *compatible.back());
    }
    listing.push_back(text);
  }
  EXPECT_TRUE(anyNamespaceNode);

  std::vector<size_t> documentOrder(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) documentOrder[i] = i;
  const std::vector<size_t> reverseOrder(documentOrder.rbegin(), documentOrder.rend());
  std::vector<size_t> shuffled = documentOrder;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(20240611));

  for (const NodePathMode mode : {NodePathMode::libxml2, NodePathMode::listing}) {
    const std::vector<Path>& expected = mode == NodePathMode::libxml2 ? compatible : listing;
    const char* name = mode == NodePathMode::libxml2 ? "libxml2 mode" : "listing mode";
    // One builder asked in document order and then in reverse, another shuffled.
    NodePathBuilder builder(mode);
    const auto ask = [&builder](const xmlNode* node) { return text_of(builder.path(node)); };
    expect_same(name, nodes, expected, documentOrder, ask);
    expect_same(name, nodes, expected, reverseOrder, ask);
    NodePathBuilder shuffledBuilder(mode);
    expect_same(name, nodes, expected, shuffled,
                [&](const xmlNode* node) { return text_of(shuffledBuilder.path(node)); });
  }
}

TEST(NodePathLikeLibxml2, EveryKindOfNode) {
  Corpus corpus = corpus_of(parse_xml(R"(<?xml version="1.0"?>
<!DOCTYPE root [
  <!ENTITY plain "entity text">
  <!ENTITY rich "<x>in <y/> entity</x><!--ec-->">
  <!ELEMENT root ANY>
  <!ATTLIST root a CDATA #IMPLIED>
]>
<?pi-a one?><!--top comment-->
<root xmlns="urn:default" xmlns:p="urn:p" xmlns:q="urn:p" a="1" p:b="2" q:c="3">
  text<![CDATA[cdata]]>&plain;more&rich;
  <child/><p:x/><q:x/><p:x xmlns:p="urn:other"/><x/><p:x/>
  <?pi-a two?><?pi-b three?><?pi-a four?>
  <!--c1--><!--c2-->
  <plain xmlns="" p:attr="v" attr="w"><a/><a/><b/><p:a/><a xmlns="urn:d2"/><![CDATA[only]]></plain>
  <alone xmlns=""><only/>text</alone>
</root>
<?pi-a after?><!--after-->)"));
  ASSERT_TRUE(corpus.doc);

  // What parsing cannot make: an attribute in a namespace without prefix, and
  // trees outside the document (a fragment, an element without parent).
  xmlNode* root = xmlDocGetRootElement(corpus.doc.get());
  const auto added =
      reinterpret_cast<xmlNode*>(xmlNewNsProp(root, root->ns, BAD_CAST "dflt", BAD_CAST "v"));
  corpus.nodes.push_back(added);
  corpus.nodes.push_back(added->children);

  xmlNode* fragment = xmlNewDocFragment(corpus.doc.get());
  xmlNode* lonely = xmlNewDocNode(corpus.doc.get(), nullptr, BAD_CAST "lonely", nullptr);
  for (xmlNode* top : {fragment, lonely}) {
    corpus.detached.emplace_back(top);
    for (const char* name : {"a", "a", "b"})
      xmlAddChild(top, xmlNewDocNode(corpus.doc.get(), nullptr, BAD_CAST name, nullptr));
    xmlAddChild(top, xmlNewDocText(corpus.doc.get(), BAD_CAST "t"));
    collect(top, corpus.nodes);
  }
  expect_all_paths_like_libxml2(corpus);
}

TEST(NodePathLikeLibxml2, ManySiblings) {
  std::mt19937 random(7);
  std::ostringstream xml;
  xml << "<!DOCTYPE r [<!ENTITY e 'ent'>]><r xmlns:p='urn:p' xmlns:q='urn:p'>";
  const char* const kinds[] = {
      "<a/>", "<b k='1'/>",     "<p:a/>",   "<q:a p:k='2'/>", "<a xmlns='urn:d'/>",
      "text", "<![CDATA[cd]]>", "<!--c-->", "<?t1 x?>",       "<?t2?>",
      "&e;"};
  for (int i = 0; i < 3000; ++i) xml << kinds[random() % std::size(kinds)];
  xml << "</r>";
  expect_all_paths_like_libxml2(corpus_of(parse_xml(xml.str())));
}

TEST(NodePathLikeLibxml2, DeepNestingAndLongNames) {
  std::mt19937 random(11);
  std::ostringstream xml;
  std::vector<std::string> open;
  xml << "<?" << std::string(300, 't') << " long target?>";
  xml << "<root xmlns:p='urn:p'>";
  // Levels of random name lengths grow the buffers and, with steps longer
  // than the room check leaves, cut the path at varying depths.
  for (int depth = 0; depth < 150; ++depth) {
    const size_t length = depth % 7 == 3 ? 100 + random() % 300 : 1 + random() % 12;
    std::string name(length, static_cast<char>('a' + depth % 26));
    if (depth % 5 == 1) name = "p:" + name;
    xml << "<" << name << "/>text<" << name << " " << std::string(130, 'k') << "='v'>";
    open.push_back(name);
  }
  // Steps of 300 bytes cut a path within a few levels, again and again.
  for (int depth = 0; depth < 12; ++depth) {
    const std::string name = std::string(300, static_cast<char>('A' + depth)) + "x";
    xml << "<" << name << ">";
    open.push_back(name);
  }
  xml << "<?pi?><!--deepest-->";
  for (auto name = open.rbegin(); name != open.rend(); ++name) xml << "</" << *name << "><after/>";
  xml << "</root>";
  expect_all_paths_like_libxml2(corpus_of(parse_xml(xml.str())));
}

TEST(NodePathLikeLibxml2, LongTopLevelName) {
  const std::string name(600, 'n');
  expect_all_paths_like_libxml2(corpus_of(parse_xml(
      "<" + name + " xmlns:p='urn:p' p:" + std::string(200, 'l') + "='v'><c/>t</" + name + ">")));
}

TEST(NodePathLikeLibxml2, HtmlDocument) {
  const std::string html =
      "<html><head><title>t</title></head><body><p>a</p><!--c--><p>b<b>x</b>c</p><svg "
      "xmlns='urn:svg'/></body></html>";
  Corpus corpus =
      corpus_of(xml::Doc(htmlReadMemory(html.data(), static_cast<int>(html.size()), "inline.html",
                                        nullptr, HTML_PARSE_NONET | HTML_PARSE_NOERROR)));
  ASSERT_TRUE(corpus.doc);
  ASSERT_EQ(corpus.doc->type, XML_HTML_DOCUMENT_NODE);
  // HTML parsing makes no namespace nodes; borrow one so the check still sees one.
  const xml::Doc other = parse_xml("<r xmlns:z='urn:z'/>");
  const vardex_test::Selection borrowed = select(other.get(), "/r/namespace::z");
  corpus.nodes.insert(corpus.nodes.end(), borrowed.nodes.begin(), borrowed.nodes.end());
  expect_all_paths_like_libxml2(corpus);
}

}  // namespace
