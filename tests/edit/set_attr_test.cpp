// XMLsetAttr: the value is stored as given, an attribute is created or
// replaced on every selected element, and other selected nodes stay as they are.
#include "edit/edit_test.h"
#include "host/error_codes.h"

using namespace vardex;

namespace vardex_test {
namespace {

class SetAttrTest : public EditTest {
 protected:
  CallOutcome set(const std::string& xPath, const std::string& name, const std::string& value,
                  const std::string& namespaces = "") {
    return call("XMLsetAttr", {fileID_, xPath, namespaces, name, value});
  }
};

TEST_F(SetAttrTest, CreatesOrReplacesOnElementsOnly) {
  open("<r><a id=\"old\">t<!--c--></a><b/></r>");
  // The text, the comment and the existing attribute are selected too.
  const CallOutcome outcome = set("//node() | //@*", "id", "new");
  ASSERT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), 0);
  EXPECT_EQ(saved(), "<r id=\"new\">\n  <a id=\"new\">t<!--c--></a>\n  <b id=\"new\"/>\n</r>\n");
}

TEST_F(SetAttrTest, ValueIsStoredAsGiven) {
  const std::string given = "m<s > & \"q\" 'a' &lt; \xC3\xA9";
  open("<r><a/></r>");
  ASSERT_EQ(set("/r/a", "v", given).code, 0);
  ASSERT_EQ(set("/r/a", "empty", "").code, 0);
  EXPECT_EQ(query("/r/a/@v"), given);
  EXPECT_EQ(saved(),
            "<r>\n  <a v=\"m&lt;s &gt; &amp; &quot;q&quot; 'a' &amp;lt; &#xE9;\" empty=\"\"/>\n"
            "</r>\n");
}

TEST_F(SetAttrTest, PrefixedNameTakesTheNamespaceInScope) {
  open("<r xmlns:p=\"urn:p\"><a/><b xmlns:p=\"urn:inner\"/></r>");
  ASSERT_EQ(set("/r/*", "p:k", "1").code, 0);
  ASSERT_EQ(set("/r/a", "xml:lang", "en").code, 0);
  for (const char* when : {"in memory", "after reopening"}) {
    EXPECT_EQ(query("/r/a/@q:k", "q=urn:p"), "1") << when;
    EXPECT_EQ(query("/r/b/@q:k", "q=urn:inner"), "1") << when;
    EXPECT_EQ(query("/r/a/@x:lang", "x=http://www.w3.org/XML/1998/namespace"), "en") << when;
    reopen();
  }
}

// The saved file would hold a prefix nothing declares, which a
// namespace-aware parser refuses.
TEST_F(SetAttrTest, PrefixNothingDeclaresIsRefused) {
  open("<r><a xmlns:p=\"urn:p\"/><b/></r>");
  for (const char* xPath : {"/r/b", "/r/*"})
    expect_refused("XMLsetAttr", {fileID_, text(xPath), text(""), text("p:k"), text("1")},
                   INVALID_XML_NAME, {}, xPath);
}

}  // namespace
}  // namespace vardex_test
