// The element walk on trees the parser would not build: far deeper than its
// limit, elements below an entity reference, elements beside the root.
#include "xml/element_walk.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "xml/xml_ptr.h"

using namespace vardex;

namespace {

std::vector<std::string> names_walked(const xmlNode* first, size_t stopAfter = 0) {
  std::vector<std::string> names;
  const int code = walk_elements(first, [&](const xmlNode* element) {
    names.push_back(xml::chars(element->name));
    return names.size() == stopAfter ? 9 : 0;
  });
  EXPECT_EQ(code, stopAfter != 0 && names.size() == stopAfter ? 9 : 0);
  return names;
}

TEST(ElementWalkTest, DocumentOrderThroughElementsOnly) {
  // Kept unsubstituted, the entity reference holds an element <z/> that the
  // walk must not reach.
  const char xml[] =
      "<!DOCTYPE r [<!ENTITY x '<z/>'>]>"
      "<r><a><b/>t<!--c--><c><d/></c></a>&x;<e><f/></e><?p?></r>";
  const xml::Doc doc(xmlReadMemory(xml, sizeof xml - 1, "walk.xml", nullptr, 0));
  ASSERT_NE(doc, nullptr);
  xmlNode* root = xmlDocGetRootElement(doc.get());
  EXPECT_EQ(names_walked(root), (std::vector<std::string>{"r", "a", "b", "c", "d", "e", "f"}));
  // The first failure ends the whole walk, at any depth.
  EXPECT_EQ(names_walked(root, 4), (std::vector<std::string>{"r", "a", "b", "c"}));

  // A chain of siblings is walked to its end, and only from where it starts.
  xmlNode* before = xmlNewDocNode(doc.get(), nullptr, xml::bytes("before"), nullptr);
  xmlNode* after = xmlNewDocNode(doc.get(), nullptr, xml::bytes("after"), nullptr);
  xmlAddPrevSibling(root, before);
  xmlAddNextSibling(root, after);
  xmlNewChild(after, nullptr, xml::bytes("g"), nullptr);
  EXPECT_EQ(names_walked(root),
            (std::vector<std::string>{"r", "a", "b", "c", "d", "e", "f", "after", "g"}));
  EXPECT_TRUE(names_walked(nullptr).empty());
}

// XMLaddNode can nest elements far deeper than any parsed document.
TEST(ElementWalkTest, MillionLevelsInConstantStack) {
  constexpr size_t depth = 1000000;
  const xml::Doc doc(xmlNewDoc(xml::bytes("1.0")));
  xmlNode* node = xmlNewDocNode(doc.get(), nullptr, xml::bytes("a"), nullptr);
  xmlDocSetRootElement(doc.get(), node);
  for (size_t level = 1; level < depth; ++level) {
    node = xmlNewChild(node, nullptr, xml::bytes("a"), nullptr);
    if (level == depth / 2)
      xmlAddNextSibling(node, xmlNewDocNode(doc.get(), nullptr, xml::bytes("b"), nullptr));
  }
  size_t visited = 0;
  size_t deepest = 0;
  const xmlNode* last = nullptr;
  const int code = walk_elements(xmlDocGetRootElement(doc.get()), [&](const xmlNode* element) {
    ++visited;
    if (element->name[0] == 'a' && visited == deepest + 1) deepest = visited;
    last = element;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(visited, depth + 1);
  EXPECT_EQ(deepest, depth);  // every a before the b that follows half of them
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(xml::chars(last->name), "b");
}

}  // namespace
