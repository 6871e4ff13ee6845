// XMLlistXPath: one row per selected node in M_listXPath (path, namespace,
// name), for every kind of node, and the state the wave is left in by each
// way the call can fail.
#include "host/error_codes.h"
#include "listing/listing_tables.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kWave[] = "M_listXPath";
const std::string kBooks = "urn:example:books";

class ListXPathTest : public ListingTest {
 protected:
  CallOutcome list(Value fileID, Value xPath, Value namespaces = std::string()) {
    return call("XMLlistXPath", {fileID, xPath, namespaces});
  }
  CallOutcome list(const char* xPath, const char* namespaces = "") {
    return list(catalog_, std::string(xPath), std::string(namespaces));
  }
};

TEST_F(ListXPathTest, RowsOfTheCatalog) {
  struct Case {
    const char* xPath;
    const char* namespaces;
    std::vector<Row> rows;
  } cases[] = {
      {"/catalog/book", "", {{"/catalog/book[1]", "", "book"}, {"/catalog/book[2]", "", "book"}}},
      {"//@*",
       "",
       {{"/catalog/book[1]/@id", "", "id"},
        {"/catalog/book[2]/@id", "", "id"},
        {"/catalog/book[2]/@bk:lang", "bk=" + kBooks, "lang"}}},
      // The prefix shown is the document's, not the expression's.
      {"//x:note", "x=urn:example:books", {{"/catalog/bk:note", "bk=" + kBooks, "note"}}},
      // Every kind of node is listed, each with the name libxml2 gives it.
      {"//title/node()",
       "",
       {{"/catalog/book[2]/title/text()[1]", "", "text"},
        {"/catalog/book[2]/title/bk:em", "bk=" + kBooks, "em"},
        {"/catalog/book[2]/title/text()[2]", "", "text"}}},
      {"/processing-instruction() | //comment()",
       "",
       {{"/processing-instruction('style')", "", "style"}, {"/catalog/comment()", "", "comment"}}},
      // A document or namespace node has neither a namespace link nor a name.
      {"/", "", {{"/", "", ""}}},
      {"/catalog/namespace::bk", "", {{"?", "", ""}}},
      {"/catalog/nothing", "", {}},
      {"count(//book)", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xPath);
    const CallOutcome outcome = list(c.xPath, c.namespaces);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), 0);
    EXPECT_EQ(table_of(kWave), table(3, c.rows));
  }
  EXPECT_TRUE(history().empty());
}

TEST_F(ListXPathTest, DefaultNamespaceGivesTheUriAloneAndStarSteps) {
  const double fileID = open_xml("<r xmlns=\"urn:d\"><a/><b/><a/></r>");
  ASSERT_EQ(list(fileID, std::string("//*[local-name()='a']")).code, 0);
  EXPECT_EQ(table_of(kWave), table(3, {{"/*/*[1]", "urn:d", "a"}, {"/*/*[3]", "urn:d", "a"}}));
}

TEST_F(ListXPathTest, EachCallReplacesTheWave) {
  ASSERT_EQ(list("//@*").code, 0);
  ASSERT_EQ(list("/catalog").code, 0);
  EXPECT_EQ(table_of(kWave), table(3, {{"/catalog", "", "catalog"}}));
}

TEST_F(ListXPathTest, FailuresBeforeListingLeaveTheWave) {
  const Value books = std::string("/catalog/book");
  const Value none = std::string();
  expect_wave_kept(
      "XMLlistXPath", kWave, std::string("/catalog"),
      {
          {"null xPath", -1, null_string, none, NULL_STRING_ARG, {}},
          {"null namespaces", 999, books, null_string, NULL_STRING_ARG, {}},
          {"unknown file ID", 999, books, none, 0, {"XMLlistXpath: FileID isn't valid\r"}},
          {"no compile",
           -1,
           std::string("/catalog/["),
           none,
           0,
           {kXPathFailureLine, "Invalid expression\r"}},
          {"bad namespace text", -1, books, std::string("bk"), 0, {kXPathFailureLine}},
      });
}

// One MDChangeWave sizes the wave for every row and one text block fills it:
// a failure of the block leaves the wave cut back to no rows.
TEST_F(ListXPathTest, HostFailuresLeaveNoRows) {
  expect_faults(kWave, [&] { return list("//title/node()"); },
                {
                    {"MDMakeWave", 1, kHostCode, std::nullopt},
                    {"MDChangeWave", 1, kHostCode, table(3, {})},
                    {"GetTextWaveData", 1, kHostCode, table(3, {})},
                    {"WMSetHandleSize", 1, kHostCode, table(3, {})},
                    {"SetTextWaveData", 1, kHostCode, table(3, {})},
                });
}

}  // namespace
}  // namespace vardex_test
