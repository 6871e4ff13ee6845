/*
 * Checks how a namespace text becomes prefix and URI pairs, first in the parser alone and then in
 * a live libxml2 context. The table compares the bindings read_namespace_text returns, in order,
 * together with its valid flag. The later tests call register_namespaces and look prefixes up
 * afterwards, which shows what stays bound when a call fails part way. Each of them makes its own
 * context, so no binding carries over.
 */
#include "xpath/namespace_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/error_codes.h"
#include "support/failing_xml_allocation.h"
#include "support/xml_text.h"
#include "xpath/execute_xpath_expression.h"

using namespace vardex;

namespace {

using Bindings = std::vector<std::pair<std::string, std::string>>;

struct NamespaceCase {
  const char* label;
  std::string text;
  Bindings bindings;
  // False does not mean no bindings: "p=urn:a q" still yields p, and only the rest without an
  // equals sign makes the text invalid.
  bool valid;
};
// gtest would print the bytes of the case, padding included.
void PrintTo(const NamespaceCase& c, std::ostream* out) { *out << c.label; }

class NamespaceTextCases : public ::testing::TestWithParam<NamespaceCase> {};

TEST_P(NamespaceTextCases, ReadsBindings) {
  const NamespaceCase& c = GetParam();
  const NamespaceText reading = read_namespace_text(c.text);
  Bindings got;
  for (const NamespaceBinding& binding : reading.bindings) {
    got.emplace_back(std::string(binding.prefix), std::string(binding.uri));
  }
  EXPECT_EQ(got, c.bindings);
  EXPECT_EQ(reading.valid, c.valid);
}

// A prefix runs to the next equals sign and a URI to the next space. In "p=urn:a b c=urn:d" the
// space after urn:a ends the first URI, and "b c" becomes the second prefix, so the bare b is no
// error.
INSTANTIATE_TEST_SUITE_P(
    Texts, NamespaceTextCases,
    ::testing::Values(
        NamespaceCase{"empty", "", {}, true}, NamespaceCase{"spaces_only", "    ", {}, true},
        NamespaceCase{"one", "p=urn:a", {{"p", "urn:a"}}, true},
        NamespaceCase{"spaced_around_and_between",
                      "  p=urn:a  q=urn:b ",
                      {{"p", "urn:a"}, {"q", "urn:b"}},
                      true},
        NamespaceCase{"uri_holds_equals", "p=urn:a=1", {{"p", "urn:a=1"}}, true},
        NamespaceCase{"empty_uri", "p=", {{"p", ""}}, true},
        NamespaceCase{"empty_prefix", "=urn:a", {{"", "urn:a"}}, true},
        NamespaceCase{"bare_word_after_binding", "p=urn:a q", {{"p", "urn:a"}}, false},
        NamespaceCase{"bare_word_alone", "abc", {}, false},
        NamespaceCase{"prefix_runs_over_a_space", "a b=urn:c", {{"a b", "urn:c"}}, true},
        NamespaceCase{"tab_does_not_separate", "p=urn:a\tq=urn:b", {{"p", "urn:a\tq=urn:b"}}, true},
        NamespaceCase{"line_break_does_not_separate",
                      "p=urn:a\r\nq=urn:b",
                      {{"p", "urn:a\r\nq=urn:b"}},
                      true},
        NamespaceCase{"bare_word_between_bindings",
                      "p=urn:a b c=urn:d",
                      {{"p", "urn:a"}, {"b c", "urn:d"}},
                      true}),
    [](const auto& info) { return std::string(info.param.label); });

// What a context resolves a prefix to, or "(unbound)".
std::string bound_uri(xmlXPathContext* context, const char* prefix) {
  // The lookup's pointer is not the caller's to free; the returned string is a copy.
  const xmlChar* uri = xmlXPathNsLookup(context, reinterpret_cast<const xmlChar*>(prefix));
  return uri != nullptr ? xml::chars(uri) : "(unbound)";
}

TEST(RegisterNamespaces, BindsEveryPrefixOfAValidText) {
  const xml::XPathContext context(xmlXPathNewContext(nullptr));
  EXPECT_EQ(register_namespaces(context.get(), BAD_CAST "  p=urn:a  q=urn:b=1 a b=urn:c"), 0);
  EXPECT_EQ(bound_uri(context.get(), "p"), "urn:a");
  EXPECT_EQ(bound_uri(context.get(), "q"), "urn:b=1");
  EXPECT_EQ(bound_uri(context.get(), "a b"), "urn:c");
}

TEST(RegisterNamespaces, KeepsBindingsMadeBeforeAMissingEquals) {
  const xml::XPathContext context(xmlXPathNewContext(nullptr));
  // The failure code does not mean an untouched context: p was registered before the parser
  // reached q.
  EXPECT_EQ(register_namespaces(context.get(), BAD_CAST "p=urn:a q"), NAMESPACE_BINDING_FAILED);
  EXPECT_EQ(bound_uri(context.get(), "p"), "urn:a");
}

TEST(RegisterNamespaces, RegistersLaterBindingsAfterARefusedOne) {
  // libxml2 refuses an empty prefix.
  const xml::XPathContext context(xmlXPathNewContext(nullptr));
  // One refused binding fails the call but does not end it, so q is still registered.
  EXPECT_EQ(register_namespaces(context.get(), BAD_CAST "=urn:a q=urn:b"),
            NAMESPACE_BINDING_FAILED);
  EXPECT_EQ(bound_uri(context.get(), "q"), "urn:b");
}

TEST(RegisterNamespaces, FailsWithoutAWorkingCopy) {
  const xml::XPathContext context(xmlXPathNewContext(nullptr));
  {
    // The context exists before the fault is set, so its own allocations are not the one that
    // fails. The block ends the fault before the lookup below.
    const vardex_test::FailingXmlAllocation noCopy(vardex_test::FailingXmlAllocation::malloc_call,
                                                   1);
    EXPECT_EQ(register_namespaces(context.get(), BAD_CAST "p=urn:a"), NAMESPACE_BINDING_FAILED);
  }
  EXPECT_EQ(bound_uri(context.get(), "p"), "(unbound)");
}

}  // namespace
