#include "xml/node_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/failing_xml_allocation.h"
#include "support/reference_node_path.h"
#include "support/xml_text.h"

using namespace vardex;

namespace {

using vardex_test::parse_xml;
using vardex_test::select;
using vardex_test::VornxmlGetNodePath;

std::optional<std::string> text_of(const std::optional<std::string_view>& path) {
  if (!path) return std::nullopt;
  return std::string(*path);
}

std::optional<std::string> one_shot(const xmlNode* node) {
  const xml::String path(VornxmlGetNodePath(node));
  if (!path) return std::nullopt;
  return std::string(xml::chars(path.get()));
}

struct Expected {
  std::string selector;  // an XPath expression, or "#dtd" for the document's DTD node
  std::vector<std::string> paths;
  bool noLibxml2Path = false;  // libxml2 gives these nodes no path
  // libxml2's paths where they differ from the listings' (which cut long
  // names and paths); empty where they are the same.
  std::vector<std::string> libxml2Paths = {};
};

// Checks every selected node with the one-shot function and with one builder
// per mode shared by all rows, so the rows also exercise what builders keep.
void expect_paths(const std::string& document, const std::vector<Expected>& rows) {
  SCOPED_TRACE(document.substr(0, 120));
  const xml::Doc doc = parse_xml(document);
  ASSERT_TRUE(doc);
  NodePathBuilder listing(NodePathMode::listing);
  NodePathBuilder compatible(NodePathMode::libxml2);
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.selector);
    std::vector<xmlNode*> nodes;
    vardex_test::Selection selection;
    if (row.selector == "#dtd") {
      nodes.push_back(reinterpret_cast<xmlNode*>(doc->intSubset));
    } else {
      selection = select(doc.get(), row.selector, {{"bk", "urn:example:books"}});
      nodes = selection.nodes;
    }
    ASSERT_EQ(nodes.size(), row.paths.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_EQ(one_shot(nodes[i]), row.paths[i]);
      EXPECT_EQ(text_of(listing.path(nodes[i])), row.paths[i]);
      const std::optional<std::string> compatiblePath = text_of(compatible.path(nodes[i]));
      if (row.noLibxml2Path) {
        EXPECT_EQ(compatiblePath, std::nullopt);
      } else {
        EXPECT_EQ(compatiblePath, row.libxml2Paths.empty() ? row.paths[i] : row.libxml2Paths[i]);
      }
    }
  }
}

TEST(NodePath, CatalogExample) {
  expect_paths(
      "<?style href='s.css'?>"
      "<catalog xmlns:bk='urn:example:books'><!--books--><book id='1'/>"
      "<book id='2' bk:lang='en'><title>one<bk:em>e</bk:em>two</title></book><bk:note/></catalog>",
      {
          {"/catalog", {"/catalog"}},
          {"/catalog/book", {"/catalog/book[1]", "/catalog/book[2]"}},
          {"//title", {"/catalog/book[2]/title"}},
          {"//bk:note", {"/catalog/bk:note"}},
          {"/catalog/comment()", {"/catalog/comment()"}},
          {"//@id", {"/catalog/book[1]/@id", "/catalog/book[2]/@id"}},
          {"//@bk:lang", {"/catalog/book[2]/@bk:lang"}},
          {"//title/text()",
           {"/catalog/book[2]/title/text()[1]", "/catalog/book[2]/title/text()[2]"}},
          {"//bk:em", {"/catalog/book[2]/title/bk:em"}},
          {"/processing-instruction()", {"/processing-instruction('style')"}},
          {"/", {"/"}},
          {"/catalog/namespace::bk", {"?"}, true},
      });
}

TEST(NodePath, PositionRules) {
  // The only one of its kind gets no index.
  expect_paths("<t>only</t>", {{"/t/text()", {"/t/text()"}}});
  // A default namespace cannot be named: "*", counted over all element siblings.
  expect_paths("<r xmlns='urn:d'><a/><b/><a/></r>",
               {{"/*", {"/*"}}, {"/*/*", {"/*/*[1]", "/*/*[2]", "/*/*[3]"}}});
  // Prefixes are compared, never URIs.
  expect_paths("<r xmlns:p='urn:s' xmlns:q='urn:s'><p:x/><q:x/></r>",
               {{"/r/*", {"/r/p:x", "/r/q:x"}}});
  expect_paths("<r><p:x xmlns:p='urn:1'/><p:x xmlns:p='urn:2'/></r>",
               {{"/r/*", {"/r/p:x[1]", "/r/p:x[2]"}}});
  // A name without namespace is not like the same name in a default namespace,
  // while text and CDATA sections count together, and instructions by target.
  expect_paths("<r><x/><x xmlns='urn:d'/><x/>a<![CDATA[b]]><?t?><?u?><?t?></r>",
               {{"/r/*", {"/r/x[1]", "/r/*[2]", "/r/x[2]"}},
                {"/r/text()", {"/r/text()[1]", "/r/text()[2]"}},
                {"/r/processing-instruction()",
                 {"/r/processing-instruction('t')[1]", "/r/processing-instruction('u')",
                  "/r/processing-instruction('t')[2]"}}});
}

// Positions of nodes asked in document order, then of one asked before the
// last (the builder then counts whole parents): a first sibling whose like one
// lies past 40 others, one with no like sibling among them.
TEST(NodePath, PositionsInAndOutOfDocumentOrder) {
  std::string xml = "<r><a/>";
  std::vector<std::string> all = {"/r/a[1]"};
  for (int i = 0; i < 40; ++i) {
    xml += "<b" + std::to_string(i) + "/>";
    all.push_back("/r/b" + std::to_string(i));
  }
  xml += "<a/><c/></r>";
  all.insert(all.end(), {"/r/a[2]", "/r/c"});
  expect_paths(
      xml,
      {{"/r/a", {"/r/a[1]", "/r/a[2]"}}, {"/r/c", {"/r/c"}}, {"/r/b0", {"/r/b0"}}, {"/r/*", all}});
}

TEST(NodePath, DtdNodeUnderTheDocument) {
  expect_paths("<!DOCTYPE r [<!ELEMENT r ANY>]><r/>", {{"#dtd", {"/?"}, true}});
}

// The listings' cuts; libxml2 writes every path whole.
TEST(NodePath, Cuts) {
  const std::string longName(600, 'n');
  // An empty path leaves the 500-byte buffers as they are: 499 bytes remain.
  expect_paths("<" + longName + "><c/></" + longName + ">",
               {{"/*", {"/" + longName.substr(0, 498)}, false, {"/" + longName}},
                {"/*/c", {"/" + longName.substr(0, 498)}, false, {"/" + longName + "/c"}}});

  // Composed names keep 98 bytes: "p:" and 96 bytes of the local name.
  const std::string local(200, 'l');
  expect_paths("<p:" + local + " xmlns:p='urn:p'/>",
               {{"/*", {"/p:" + local.substr(0, 96)}, false, {"/p:" + local}}});

  // A step exactly as long as the room the check leaves (120 bytes on a path
  // of 380 in a 500-byte buffer) loses the path's last byte.
  const std::string top(119, 't');
  std::string xml = "<" + top + ">";
  std::string path = "/" + top;
  for (const char letter : {'a', 'b', 'c', 'd'}) {
    const std::string name(94, letter);
    xml += "<" + name + ">";
    path += "/" + name;
  }
  xml += "</" + std::string(94, 'd') + "></" + std::string(94, 'c') + "></" + std::string(94, 'b') +
         "></" + std::string(94, 'a') + "></" + top + ">";
  expect_paths(xml, {{"//*[not(*)]", {path.substr(0, 499)}, false, {path}}});

  // A long target loses the closing quote and parenthesis.
  const std::string target(200, 't');
  expect_paths("<?" + target + "?><r/>",
               {{"/processing-instruction()",
                 {"/processing-instruction('" + target.substr(0, 98 - 24)},
                 false,
                 {"/processing-instruction('" + target + "')"}}});
}

TEST(NodePath, NoNodeGivesNoPath) {
  EXPECT_EQ(VornxmlGetNodePath(nullptr), nullptr);
  NodePathBuilder builder(NodePathMode::listing);
  EXPECT_EQ(builder.path(nullptr), std::nullopt);
}

TEST(NodePath, OneShotGivesNoPathWhenBuffersCannotBeMade) {
  const xml::Doc doc = parse_xml("<r/>");
  for (int nth : {1, 2}) {
    const vardex_test::FailingXmlAllocation failing(vardex_test::FailingXmlAllocation::atomic_call,
                                                    nth);
    EXPECT_EQ(VornxmlGetNodePath(xmlDocGetRootElement(doc.get())), nullptr) << nth;
  }
}

}  // namespace

// Builders that start in the middle of a selection, at the counts
// node_path_starts() gives, give every node the path one builder asked every
// node gives: at each cut of the selection into two ranges, and into five.
// The document mixes every class of like siblings (more named ones than the
// class table lists before it hashes), default and prefixed namespaces,
// nesting on both sides of a cut, and attributes and namespace nodes.
TEST(NodePath, BuildersStartedInTheMiddleGiveTheSamePaths) {
  std::string xml = "<r xmlns:p='urn:p'>t0<?i a?><!--c-->";
  for (int i = 0; i < 12; ++i) {
    const std::string n = std::to_string(i % 10);
    xml += "<e" + n + " a='" + n + "'>x<![CDATA[y]]><p:f/><f/><g xmlns='urn:d'><h/><h/></g></e" +
           n + "><?i b?>" + (i % 3 ? "<p:f/>" : "<!--d-->");
  }
  xml += "</r>";
  const xml::Doc doc = parse_xml(xml);
  ASSERT_TRUE(doc);
  for (const char* expression : {"//node() | //@*", "//*[not(self::f)] | //namespace::p"}) {
    SCOPED_TRACE(expression);
    const vardex_test::Selection selection = select(doc.get(), expression);
    const std::vector<xmlNode*>& nodes = selection.nodes;
    for (const NodePathMode mode : {NodePathMode::listing, NodePathMode::libxml2}) {
      std::vector<std::optional<std::string>> expected;
      NodePathBuilder one(mode);
      for (const xmlNode* node : nodes) expected.push_back(text_of(one.path(node)));

      const auto expect_ranges = [&](const std::vector<size_t>& cuts) {
        std::vector<const xmlNode*> firsts;
        for (const size_t cut : cuts) firsts.push_back(nodes[cut]);
        const std::vector<NodePathStart> starts = node_path_starts(firsts);
        ASSERT_EQ(starts.size(), cuts.size());
        for (size_t r = 0; r < cuts.size(); ++r) {
          NodePathBuilder builder(mode);
          builder.start_at(starts[r]);
          const size_t end = r + 1 < cuts.size() ? cuts[r + 1] : nodes.size();
          for (size_t i = cuts[r]; i < end; ++i)
            ASSERT_EQ(text_of(builder.path(nodes[i])), expected[i]) << "node " << i;
        }
      };
      for (size_t cut = 1; cut < nodes.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        expect_ranges({0, cut});
      }
      const size_t fifth = nodes.size() / 5;
      expect_ranges({0, fifth, 2 * fifth + 1, 3 * fifth, 4 * fifth - 1});
    }
  }
}

// Out of document order a start is counted from the parents' first children,
// and still right.
TEST(NodePath, StartsOutOfDocumentOrderAreCountedWhole) {
  const xml::Doc doc = parse_xml("<r><a/><b/><a/><b/><a/></r>");
  const vardex_test::Selection selection = select(doc.get(), "/r/*");
  const std::vector<NodePathStart> starts =
      node_path_starts({selection.nodes[3], selection.nodes[2]});
  NodePathBuilder builder(NodePathMode::libxml2);
  builder.start_at(starts[1]);
  EXPECT_EQ(text_of(builder.path(selection.nodes[2])), "/r/a[2]");
  EXPECT_EQ(text_of(builder.path(selection.nodes[4])), "/r/a[3]");
}
