// An attribute its DTD declares of a type other than CDATA (ID, NMTOKENS, an
// enumeration, ...) is read with its outer spaces dropped and each run of
// spaces joined into one. A value that would change so is refused by every
// edit that sets one, since the saved file would read back otherwise; any
// other value is stored as given and reads back as given.
#include "edit/edit_test.h"
#include "host/error_codes.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kDocument[] =
    "<!DOCTYPE r [<!ATTLIST a t NMTOKENS #IMPLIED key ID #IMPLIED>"
    "<!ATTLIST p:a n NMTOKEN #IMPLIED>]>"
    "<r xmlns:p=\"urn:p\"><a t=\"x\" key=\"k\">A</a><p:a>B</p:a><b t=\"x\"/></r>";

using AttributeTypesTest = EditTest;

TEST_F(AttributeTypesTest, AValueTheTypeWouldChangeIsRefused) {
  const std::vector<EditCall> cases = {
      {"a leading space", "XMLsetAttr",
       [](double id) {
         return std::vector<Value>{id, text("//a"), text(""), text("t"), text(" x")};
       }},
      {"two spaces in a row", "XMLsetAttr",
       [](double id) {
         return std::vector<Value>{id, text("//a"), text(""), text("t"), text("x  y")};
       }},
      {"a trailing space on an ID", "XMLsetAttr",
       [](double id) {
         return std::vector<Value>{id, text("//a"), text(""), text("key"), text("k ")};
       }},
      {"a new attribute of a prefixed element", "XMLsetAttr",
       [](double id) {
         return std::vector<Value>{id, text("//q:a"), text("q=urn:p"), text("n"), text("y ")};
       }},
      {"the attribute's content", "XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//a/@t"), text(""), text("x  y")};
       }},
      {"text added to the attribute", "XMLaddNode",
       [](double id) {
         return std::vector<Value>{id, text("//a/@t"), text(""), text("n"), text(" "), 3.0};
       }},
  };
  open(kDocument);
  for (const EditCall& c : cases)
    expect_refused(c.function, c.arguments(fileID_), SPACED_VALUE,
                   {std::string(c.function) +
                    ": The attribute's type drops outer spaces and joins runs of them\r"},
                   c.what);
}

TEST_F(AttributeTypesTest, AnyOtherValueReadsBackAsGiven) {
  struct Case {
    const char* xPath;  // of the attribute
    const char* name;
    const char* value;
  };
  const std::vector<Case> cases = {
      {"//b/@t", "t", " x  y "},        // b has no declaration: CDATA
      {"//a/@other", "other", "  z "},  // nor has this attribute of a
      {"//a/@t", "t", "x y"},
      {"//a/@key", "key", "k\t\tl"},  // only spaces are joined
  };
  open(kDocument);
  for (const Case& c : cases) {
    const std::string element = std::string(c.xPath).substr(0, 3);
    ASSERT_EQ(call("XMLsetAttr", {fileID_, element, text(""), text(c.name), text(c.value)}).code, 0)
        << c.xPath;
  }
  for (const char* when : {"in memory", "after reopening"}) {
    for (const Case& c : cases) EXPECT_EQ(query(c.xPath), c.value) << c.xPath << " " << when;
    reopen();
  }
}

}  // namespace
}  // namespace vardex_test
