// XMLsetAttr: the value is stored as given, an attribute is created or
// replaced on every selected element, and other selected nodes stay as they are.
#include "edit/edit_test.h"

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
  open("<r xmlns:p=\"urn:p\"><a/></r>");
  ASSERT_EQ(set("/r/a", "p:k", "1").code, 0);
  EXPECT_EQ(query("/r/a/@q:k", "q=urn:p"), "1");
}

}  // namespace
}  // namespace vardex_test
