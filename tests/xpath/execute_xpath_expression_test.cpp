/*
 * Runs XPath expressions against one small catalog and checks what a call leaves behind: the
 * returned object, the error slot and the lines in the host's history. The fixture resets the host
 * and parses the catalog anew before each test, so the history can be compared whole. A table of
 * rows drives one parameterised test through successes and failures, while two single tests cover
 * a context that cannot be made and namespace nodes read after the call has returned.
 */
#include "xpath/execute_xpath_expression.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/error_codes.h"
#include "support/failing_xml_allocation.h"
#include "support/xml_text.h"
#include "xophost/host.h"

using namespace vardex;

namespace {

const char* const failure_line = "Vardex: Failure with XPath expression\r";

// The root binds bk, while the book elements are in no namespace: "//book" finds two without any
// binding, and "//x:note" finds bk:note once x is bound to the same URI.
const char* const catalog =
    "<catalog xmlns:bk='urn:example:books'><book id='1'/><book id='2' bk:lang='en'/>"
    "<bk:note/></catalog>";

struct XPathCase {
  const char* label;
  std::optional<std::string> namespaces;  // nullopt: none given
  std::string expression;
  // 0 marks a row that must succeed; the slot then keeps the value it had before the call.
  int error;                              // what the error slot holds afterwards
  int nodeCount;                          // -1: no object; -2: an object without node set
  std::vector<std::string> reasons = {};  // the lines after the failure line
};
// gtest would print the bytes of the case, padding included.
void PrintTo(const XPathCase& c, std::ostream* out) { *out << c.label; }

class ExecuteXPathExpression : public ::testing::Test {
 protected:
  void SetUp() override {
    xophost::reset();
    doc_ = vardex_test::parse_xml(catalog);
    ASSERT_TRUE(doc_);
  }
  // Must outlive the results, whose node sets point into this tree; a test body's locals are
  // destroyed before the fixture's members.
  xml::Doc doc_;
};

class ExecuteXPathCases : public ExecuteXPathExpression,
                          public ::testing::WithParamInterface<XPathCase> {};

TEST_P(ExecuteXPathCases, ReportsThroughTheErrorSlotAndTheFailureLineWithItsReasons) {
  const XPathCase& c = GetParam();
  // The slot is written only on failure: a success must leave even a
  // non-zero value alone.
  const int untouched = 12345;
  int errorSlot = untouched;
  const xml::XPathObject result =
      execute_xpath_expression(doc_.get(), xml::bytes(c.expression),
                               c.namespaces ? xml::bytes(*c.namespaces) : nullptr, &errorSlot);

  if (c.error == 0) {
    EXPECT_EQ(errorSlot, untouched);
    EXPECT_TRUE(xophost::history().empty());
    ASSERT_TRUE(result);
    if (c.nodeCount == -2) {
      EXPECT_EQ(result->nodesetval, nullptr);
    } else {
      // The macro gives 0 for a null set as well, so a row expecting 0 does not tell an empty set
      // from a missing one.
      EXPECT_EQ(xmlXPathNodeSetGetLength(result->nodesetval), c.nodeCount);
    }
  } else {
    EXPECT_EQ(errorSlot, c.error);
    EXPECT_FALSE(result);
    std::vector<std::string> lines = {failure_line};
    lines.insert(lines.end(), c.reasons.begin(), c.reasons.end());
    EXPECT_EQ(xophost::history(), lines);
  }
}

// Only spaces part bindings: after a tab, x is bound to the whole rest of the text, a URI no node
// has, so the call succeeds with 0 nodes. In "two_bindings", y must be bound although "//y:a"
// matches nothing, since an unbound prefix fails evaluation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecuteXPathCases,
    ::testing::Values(
        XPathCase{"no_namespace_text", std::nullopt, "//book", 0, 2},
        XPathCase{"empty_namespace_text", "", "//book", 0, 2},
        XPathCase{"spaces_only", "   ", "//book", 0, 2},
        XPathCase{"bound_prefix_with_trailing_spaces", "x=urn:example:books   ", "//x:note", 0, 1},
        XPathCase{"two_bindings", "  y=urn:none  x=urn:example:books ", "//x:note | //y:a", 0, 1},
        XPathCase{"tab_runs_the_uri_on", "x=urn:example:books\ty=urn:none", "//x:note", 0, 0},
        XPathCase{"selects_nothing", "", "//nothing", 0, 0},
        XPathCase{"number_value", "", "count(//book)", 0, -2},
        XPathCase{"string_value", "", "string(//book/@id)", 0, -2},
        XPathCase{"missing_equals_after_good_binding", "x=urn:example:books y", "//x:note",
                  NAMESPACE_BINDING_FAILED, -1},
        XPathCase{"bare_word", "abc", "//book", NAMESPACE_BINDING_FAILED, -1},
        XPathCase{"refused_prefix", "=urn:a", "//book", NAMESPACE_BINDING_FAILED, -1},
        XPathCase{
            "does_not_compile", "", "//book[", XPATH_COMPILE_FAILED, -1, {"Invalid expression\r"}},
        XPathCase{"unbound_prefix_fails_in_evaluation",
                  "",
                  "//x:note",
                  XPATH_EVAL_FAILED,
                  -1,
                  {"Undefined namespace prefix: x\r"}},
        XPathCase{"unknown_function_fails_in_evaluation",
                  "",
                  "nosuch(1)",
                  XPATH_EVAL_FAILED,
                  -1,
                  {"Unregistered function: nosuch\r"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ExecuteXPathExpression, NoContextFailsBeforeAnythingElse) {
  int errorSlot = 0;
  xml::XPathObject result;
  {
    const vardex_test::FailingXmlAllocation noContext(
        vardex_test::FailingXmlAllocation::malloc_call, 1);
    // "abc" alone would give NAMESPACE_BINDING_FAILED, so the context error shows that the context
    // is made before the bindings are read.
    result = execute_xpath_expression(doc_.get(), BAD_CAST "//book", BAD_CAST "abc", &errorSlot);
  }
  EXPECT_FALSE(result);
  EXPECT_EQ(errorSlot, XPATH_CONTEXT_FAILED);
  // libxml2 2.15 reports no reason for a context it could not make.
  EXPECT_EQ(xophost::history(), std::vector<std::string>{failure_line});
}

TEST_F(ExecuteXPathExpression, NamespaceNodesOutliveTheContext) {
  // Namespace nodes of a result are copies that the result object owns.
  int errorSlot = 0;
  // The predicate is needed because every element also has a namespace node for the built-in xml
  // prefix, which would make the count 2.
  const xml::XPathObject bk = execute_xpath_expression(
      doc_.get(), BAD_CAST "/catalog/namespace::*[name()='bk']", BAD_CAST "", &errorSlot);
  ASSERT_TRUE(bk);
  ASSERT_EQ(xmlXPathNodeSetGetLength(bk->nodesetval), 1);
  const auto* ns = reinterpret_cast<const xmlNs*>(bk->nodesetval->nodeTab[0]);
  EXPECT_EQ(ns->type, XML_NAMESPACE_DECL);
  EXPECT_STREQ(xml::chars(ns->href), "urn:example:books");
}

}  // namespace
