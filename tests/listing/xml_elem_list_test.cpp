// XMLelemlist: one row per element in document order in W_ElementList (path,
// namespace, attributes, local name), and the state the wave is left in by
// each way the call can fail.
#include "host/error_codes.h"
#include "listing/listing_tables.h"
#include "xml/parse_document.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kWave[] = "W_ElementList";
const std::string kBooks = "bk=urn:example:books";

const Table kCatalog = table(4, {{"/catalog", "", "", "catalog"},
                                 {"/catalog/book[1]", "", "id:1;", "book"},
                                 {"/catalog/book[2]", "", "id:2;lang:en;", "book"},
                                 {"/catalog/book[2]/title", "", "", "title"},
                                 {"/catalog/book[2]/title/bk:em", kBooks, "", "em"},
                                 {"/catalog/bk:note", kBooks, "", "note"}});

class ElemListTest : public ListingTest {
 protected:
  CallOutcome list(double fileID) { return call("XMLelemlist", {fileID}); }
};

TEST_F(ElemListTest, RowsOfTheCatalog) {
  const CallOutcome outcome = list(catalog_);
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), 0);
  EXPECT_EQ(table_of(kWave), kCatalog);
  EXPECT_TRUE(history().empty());
}

TEST_F(ElemListTest, RowsOfOtherDocuments) {
  struct Case {
    const char* what;
    const char* xml;
    Table wave;
  } cases[] = {
      {"root element only", "<r/>", table(4, {{"/r", "", "", "r"}})},
      {"default namespace", "<r xmlns=\"urn:d\" a=\"1\"><s/></r>",
       table(4, {{"/*", "urn:d", "a:1;", "r"}, {"/*/*", "urn:d", "", "s"}})},
      // Values are looked up by local name and written unescaped.
      {"attribute values", "<r xmlns:p=\"urn:p\" p:k=\"a:b;\" k=\"2\" e=\"\"/>",
       table(4, {{"/r", "", "k:a:b;;k:a:b;;e:;", "r"}})},
      // Text, comments and processing instructions give no rows.
      {"mixed content", "<!--c--><r>t<a>u<b/>v</a><?p?><a/></r><?q?>",
       table(4, {{"/r", "", "", "r"},
                 {"/r/a[1]", "", "", "a"},
                 {"/r/a[1]/b", "", "", "b"},
                 {"/r/a[2]", "", "", "a"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CallOutcome outcome = list(open_xml(c.xml, std::string(c.what) + ".xml"));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), 0);
    EXPECT_EQ(table_of(kWave), c.wave);
  }
}

std::string nested(int depth) {
  std::string xml;
  for (int level = 0; level < depth; ++level) xml += "<a>";
  for (int level = 0; level < depth; ++level) xml += "</a>";
  return xml;
}

// The deepest document the parser accepts.
TEST_F(ElemListTest, DeepestParsedDocument) {
  constexpr int depth = vardex::kDeepestLevel;
  write_file(temp_path("deeper.xml"), nested(depth + 1));
  ASSERT_EQ(number_of(call("XMLopenFile", {temp_path("deeper.xml")})), -1);
  ASSERT_EQ(list(open_xml(nested(depth))).code, 0);
  const std::optional<Table> listing = table_of(kWave);
  ASSERT_TRUE(listing.has_value());
  ASSERT_EQ(listing->rows.size(), size_t(depth));
  std::string path;
  for (int level = 0; level < depth; ++level) {
    path += "/a";
    EXPECT_EQ(listing->rows[level], (Row{path, "", "", "a"}));
  }
}

// XMLaddNode nests elements past the parser's limit.
TEST_F(ElemListTest, DocumentDeepenedByAddingNodes) {
  // As deep as XMLaddNode goes: the deepest a saved file reads back.
  constexpr int depth = vardex::kDeepestLevel;
  const double fileID = open_xml("<a/>");
  for (int level = 1; level < depth; ++level) {
    ASSERT_EQ(number_of(call("XMLaddNode", {fileID, std::string("//*[not(*)]"), std::string(),
                                            std::string("a"), std::string(), 1.0})),
              0);
  }
  ASSERT_EQ(list(fileID).code, 0);
  const std::optional<Table> listing = table_of(kWave);
  ASSERT_TRUE(listing.has_value());
  ASSERT_EQ(listing->rows.size(), size_t(depth));
  std::string deepest;
  for (int level = 0; level < depth; ++level) deepest += "/a";
  EXPECT_EQ(listing->rows.back(), (Row{deepest, "", "", "a"}));
}

TEST_F(ElemListTest, DocumentWithoutElementsGivesAnEmptyWave) {
  const double fileID = open_xml("<r/>");
  ASSERT_EQ(number_of(call("XMLdelNode", {fileID, std::string("/r"), std::string()})), 0);
  const CallOutcome outcome = list(fileID);
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), 0);
  EXPECT_EQ(table_of(kWave), table(0, {}));
}

TEST_F(ElemListTest, EachCallReplacesTheWave) {
  ASSERT_EQ(list(catalog_).code, 0);
  ASSERT_EQ(list(open_xml("<r/>")).code, 0);
  EXPECT_EQ(table_of(kWave), table(4, {{"/r", "", "", "r"}}));
}

TEST_F(ElemListTest, UnknownFileIDLeavesTheWave) {
  ASSERT_EQ(list(catalog_).code, 0);
  const CallOutcome outcome = list(999);
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), -1);
  EXPECT_EQ(history(), std::vector<std::string>{"XMLelemlist: fileID isn't valid\r"});
  EXPECT_EQ(table_of(kWave), kCatalog);
}

// One MDChangeWave sizes the wave for every element; the cells gather in the
// module and go to the wave as one text block (GetTextWaveData, sized by
// WMSetHandleSize, SetTextWaveData). A failure there leaves no row: the wave
// is cut back to none, with the listing's four columns.
TEST_F(ElemListTest, HostFailuresLeaveNoRows) {
  expect_faults(kWave, [&] { return list(catalog_); },
                {
                    {"MDMakeWave", 1, kHostCode, std::nullopt},
                    {"MDChangeWave", 1, kHostCode, table(0, {})},
                    {"GetTextWaveData", 1, kHostCode, table(4, {})},
                    {"WMSetHandleSize", 1, kHostCode, table(4, {})},
                    {"SetTextWaveData", 1, kHostCode, table(4, {})},
                });
}

// When the cut-back fails too, every row stays, empty, and the code is the
// first failure's.
TEST_F(ElemListTest, FailedCutBackLeavesEveryRowEmpty) {
  xophost::fail_call("SetTextWaveData", 1, kHostCode);
  xophost::fail_call("MDChangeWave", 2, kHostCode + 1);
  const CallOutcome outcome = list(catalog_);
  xophost::clear_faults();
  EXPECT_EQ(outcome.code, kHostCode);
  EXPECT_EQ(number_of(outcome), -1);
  EXPECT_EQ(table_of(kWave), table(4, std::vector<Row>(kCatalog.rows.size(), Row{"", "", "", ""})));
}

}  // namespace
}  // namespace vardex_test
