// The spacing rule of the joined text on node sets a document cannot give
// through parsing: an attribute without a child gives no content at all, so it
// adds neither text nor space, while the next node keeps its own space.
#include <gtest/gtest.h>
#include <libxml/xpathInternals.h>

#include "xml/xml_ptr.h"
#include "xophost/host.h"
#include "xpath/joined_text.h"

using namespace vardex;

namespace {

struct FreeNodeSet {
  void operator()(xmlNodeSet* set) const { xmlXPathFreeNodeSet(set); }
};

TEST(JoinedText, NodeWithoutContentAddsNoSpace) {
  const xml::Doc doc(xmlReadMemory("<r><a>one</a><a>two</a></r>", 27, "r.xml", nullptr, 0));
  ASSERT_NE(doc, nullptr);
  xmlNode* first = xmlDocGetRootElement(doc.get())->children;
  xmlNode* second = first->next;
  xmlNode* childless = reinterpret_cast<xmlNode*>(xmlNewProp(first, BAD_CAST "k", nullptr));
  ASSERT_EQ(childless->children, nullptr);

  struct Case {
    std::vector<xmlNode*> nodes;
    std::string joined;
  } cases[] = {
      {{childless, second}, " two"},
      {{first, childless, second}, "one two"},
      {{first, second, childless}, "one two"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.joined);
    const std::unique_ptr<xmlNodeSet, FreeNodeSet> set(xmlXPathNodeSetCreate(nullptr));
    for (xmlNode* node : c.nodes) xmlXPathNodeSetAdd(set.get(), node);
    Handle result = xophost::new_handle_with("stale");
    EXPECT_EQ(store_joined_text(set.get(), result), 0);
    EXPECT_EQ(xophost::handle_bytes(result), c.joined);  // no terminator either
    WMDisposeHandle(result);
  }
  Handle result = xophost::new_handle_with("stale");
  EXPECT_EQ(store_joined_text(nullptr, result), 0);
  EXPECT_EQ(xophost::handle_bytes(result), "");
  WMDisposeHandle(result);
}

}  // namespace
