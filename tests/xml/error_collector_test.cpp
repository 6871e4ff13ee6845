// The collector of libxml2's reports and the lines that print them.
#include "xml/error_collector.h"

#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <tuple>

#include "xml/error_lines.h"
#include "xml/xml_ptr.h"
#include "xophost/host.h"

using namespace vardex;

namespace {

// The four globals through which libxml2 reports, taken by value, so that one comparison shows
// whether both handlers and their contexts were restored.
auto handlers() {
  return std::make_tuple(xmlStructuredError, xmlStructuredErrorContext, xmlGenericError,
                         xmlGenericErrorContext);
}

ReportedError report(std::string file, int line, int column, xmlErrorLevel level,
                     std::string message) {
  ReportedError error;
  error.file = std::move(file);
  error.line = line;
  error.column = column;
  error.level = level;
  error.message = std::move(message);
  return error;
}

TEST(ErrorCollector, KeepsEveryReportAndPassesItOutwardWhenItEnds) {
  const auto before = handlers();
  {
    const ErrorCollector outer("/data/run/outer.xml");
    {
      // Given no subject, so reports without a file keep an empty name here; the outer one fills
      // in `outer.xml`, the last part of its path, when they reach it.
      const ErrorCollector inner;
      // A parse error names its file and place; libxml2's newline is dropped.
      xml::Doc(xmlReadMemory("<a>\n<b></a>", 11, "/data/run/inline.xml", nullptr, 0));
      // An XPath error names no file; a message libxml2 writes straight to the
      // generic handler has no place either.
      xml::XPathCompExpr(xmlXPathCompile(BAD_CAST "//["));
      xmlGenericError(xmlGenericErrorContext, "written %s\n", "directly");
      ASSERT_EQ(inner.errors().size(), 3u);
      EXPECT_EQ(inner.errors()[0].file, "inline.xml");
      EXPECT_EQ(inner.errors()[0].line, 2);
      // The second line, `<b></a>`, has seven characters, so the place is just past the closing
      // tag.
      EXPECT_EQ(inner.errors()[0].column, 8);
      EXPECT_EQ(inner.errors()[0].level, XML_ERR_FATAL);
      EXPECT_EQ(inner.errors()[0].message, "Opening and ending tag mismatch: b line 2 and a");
      EXPECT_EQ(inner.errors()[1].file, "");
      EXPECT_EQ(inner.errors()[1].message, "Invalid expression");
      EXPECT_EQ(inner.errors()[2].message, "written directly");
      EXPECT_TRUE(outer.errors().empty()) << "the innermost collector receives";
    }
    // The inner collector has ended by now and handed its three reports on in their order.
    ASSERT_EQ(outer.errors().size(), 3u);
    EXPECT_EQ(outer.errors()[0].file, "inline.xml");
    // Reports that name no file are about the outer collector's subject.
    EXPECT_EQ(outer.errors()[1].file, "outer.xml");
    EXPECT_EQ(outer.errors()[2].file, "outer.xml");
  }
  EXPECT_EQ(handlers(), before);
}

class ErrorLines : public ::testing::Test {
 protected:
  void SetUp() override { xophost::reset(); }
};

TEST_F(ErrorLines, ShowTheFileLineAndColumnLibxmlGives) {
  const struct {
    ReportedError error;
    const char* line;
  } cases[] = {
      {report("a.xml", 3, 7, XML_ERR_FATAL, "m"), "a.xml:3:7: m"},
      {report("a.xml", 3, 0, XML_ERR_ERROR, "m"), "a.xml:3: m"},
      {report("a.xml", 0, 5, XML_ERR_ERROR, "m"), "a.xml: m"},
      {report("", 4, 2, XML_ERR_ERROR, "m"), "4:2: m"},
      {report("", 0, 0, XML_ERR_ERROR, "Invalid expression"), "Invalid expression"},
      {report("a.xml", 1, 1, XML_ERR_FATAL, "two\nlines\r"), "a.xml:1:1: two lines "},
  };
  for (const auto& c : cases) EXPECT_EQ(error_line(c.error), c.line);
}

// Warnings are printed only when there is no error. In the last case the warning is neither shown
// nor counted: of twelve errors ten are printed, and the closing line gives 12 - 10 = 2 more.
TEST_F(ErrorLines, PrintTheErrorsOrElseTheWarningsTenAtMost) {
  const ReportedError warning = report("a.xml", 1, 0, XML_ERR_WARNING, "w");
  const ReportedError error = report("a.xml", 2, 0, XML_ERR_ERROR, "e");
  const struct {
    const char* what;
    std::vector<ReportedError> errors;
    std::vector<std::string> history;
  } cases[] = {
      {"none", {}, {}},
      {"warnings beside an error", {warning, error, warning}, {"a.xml:2: e\r"}},
      {"warnings alone", {warning, warning}, {"a.xml:1: w\r", "a.xml:1: w\r"}},
      {"twelve errors and a warning",
       {warning, error, error, error, error, error, error, error, error, error, error, error,
        error},
       {"a.xml:2: e\r", "a.xml:2: e\r", "a.xml:2: e\r", "a.xml:2: e\r", "a.xml:2: e\r",
        "a.xml:2: e\r", "a.xml:2: e\r", "a.xml:2: e\r", "a.xml:2: e\r", "a.xml:2: e\r",
        "... and 2 more\r"}},
  };
  for (const auto& c : cases) {
    // The history is kept between cases, so without this each would be compared with the lines of
    // the earlier ones as well.
    xophost::clear_history();
    print_reasons(c.errors);
    EXPECT_EQ(xophost::history(), c.history) << c.what;
  }
}

}  // namespace
