// XMLnamespaces: a namespace text binding every namespace a document
// declares, which every query then takes as it is.
#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

class NamespacesTest : public ModuleTest {};

TEST_F(NamespacesTest, BindsEveryDeclaredNamespaceOnceUnderAFreeName) {
  const struct {
    const char* what;
    const char* document;
    const char* text;
  } cases[] = {
      {"none", "<r><a/></r>", ""},
      {"a prefix and a default on the root", R"(<r xmlns="urn:d" xmlns:p="urn:p"><p:a/></r>)",
       "d1=urn:d p=urn:p"},
      {"declared deeper, in document order",
       R"(<r><a xmlns:q="urn:q"><b xmlns="urn:e"/></a><c xmlns="urn:f"/></r>)",
       "q=urn:q d1=urn:e d2=urn:f"},
      {"redeclared with the same URI, and a default back to the first",
       R"(<r xmlns="urn:d" xmlns:p="urn:p"><a xmlns:p="urn:p"><b xmlns="urn:e"><c xmlns="urn:d"/>)"
       R"(</b></a></r>)",
       "d1=urn:d p=urn:p d2=urn:e"},
      {"undeclared default", R"(<r xmlns="urn:d"><a xmlns=""><b xmlns="urn:e"/></a></r>)",
       "d1=urn:d d2=urn:e"},
      {"a prefix bound to two URIs, and then to the first again",
       R"(<r xmlns:p="urn:1"><a xmlns:p="urn:2"/><b xmlns:p="urn:3"/><c xmlns:p="urn:1"/></r>)",
       "p=urn:1 p2=urn:2 p3=urn:3"},
      // A made-up name is never one the document declares, even later.
      {"names the document declares itself",
       R"(<r xmlns:p="urn:1"><a xmlns:p="urn:2"/><b xmlns:p2="urn:x" xmlns:d1="urn:y" )"
       R"(xmlns="urn:d"/></r>)",
       "p=urn:1 p3=urn:2 p2=urn:x d1=urn:y d2=urn:d"},
      {"one URI under a prefix and as a default", R"(<r xmlns="urn:d" xmlns:p="urn:d"/>)",
       "d1=urn:d p=urn:d"},
      // A space would end the binding in a namespace text.
      {"a URI with a space is left out", R"(<r xmlns:s="urn:a b" xmlns:t="urn:t"/>)", "t=urn:t"},
      {"a URI with '=' in it", R"(<r xmlns="http://x/?a=b"/>)", "d1=http://x/?a=b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double fileID = open_xml(c.document);
    xophost::clear_history();
    const CallOutcome outcome = call("XMLnamespaces", {fileID});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(string_of(outcome), c.text);
    EXPECT_TRUE(history().empty());
    EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  }
}

// What a user meets first: a document in a default namespace, and a query
// that names its elements with the text as it comes.
TEST_F(NamespacesTest, ItsTextServesEveryQueryAsItIs) {
  const double fileID =
      open_xml(R"(<run xmlns="urn:vardex:example:spectroscopy" operator="Ada" xmlns:cal="urn:cal">)"
               R"(<cal:peak>486.1</cal:peak><sample xmlns="urn:other">s1</sample></run>)");
  const Value ns = string_of(call("XMLnamespaces", {fileID}));
  EXPECT_EQ(string_of(call("XMLstrFmXPath",
                           {fileID, std::string("/d1:run/@operator"), ns, std::string("")})),
            "Ada");
  EXPECT_EQ(number_of(call("XMLnumFmXPath", {fileID, std::string("/d1:run/cal:peak"), ns})), 486.1);
  EXPECT_EQ(string_of(call("XMLstrFmXPath",
                           {fileID, std::string("/d1:run/d2:sample"), ns, std::string("")})),
            "s1");
  // A document edited after opening: what it declares now.
  ASSERT_EQ(call("XMLdelNode", {fileID, std::string("/d1:run/d2:sample"), ns}).code, 0);
  EXPECT_EQ(string_of(call("XMLnamespaces", {fileID})),
            "d1=urn:vardex:example:spectroscopy cal=urn:cal");
}

TEST_F(NamespacesTest, AnUnknownFileIDGivesAnEmptyTextAndItsLine) {
  const CallOutcome outcome = call("XMLnamespaces", {4242.0});
  EXPECT_EQ(outcome.code, 0) << "withheld from the host, as for XMLdocStr";
  EXPECT_EQ(string_of(outcome), "");
  EXPECT_EQ(history(), std::vector<std::string>{"XMLnamespaces: fileID isn't valid\r"});
}

}  // namespace
}  // namespace vardex_test
