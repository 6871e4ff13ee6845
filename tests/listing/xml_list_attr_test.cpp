// XMLlistAttr: one row per attribute of the selected elements in M_listAttr
// (element path, local name, value), and the state the wave is left in by
// each way the call can fail.
#include "host/error_codes.h"
#include "listing/listing_tables.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kWave[] = "M_listAttr";
const Table kNoAttributes = table(0, {});

class ListAttrTest : public ListingTest {
 protected:
  CallOutcome list(Value fileID, Value xPath, Value namespaces = std::string()) {
    return call("XMLlistAttr", {fileID, xPath, namespaces});
  }
  CallOutcome list(const char* xPath) { return list(catalog_, std::string(xPath)); }
};

TEST_F(ListAttrTest, RowsOfTheCatalog) {
  struct Case {
    const char* xPath;
    Table wave;
  } cases[] = {
      {"//book", table(3, {{"/catalog/book[1]", "id", "1"},
                           {"/catalog/book[2]", "id", "2"},
                           {"/catalog/book[2]", "lang", "en"}})},
      {"//book[2] | //book[1]/@id | //comment()",
       table(3, {{"/catalog/book[2]", "id", "2"}, {"/catalog/book[2]", "lang", "en"}})},
      // A namespace declaration is no attribute; attribute nodes carry none.
      {"/catalog", kNoAttributes},
      {"//book/@id", kNoAttributes},
      {"/ | /catalog/namespace::*", kNoAttributes},
      {"//nothing", kNoAttributes},
      {"count(//book)", kNoAttributes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xPath);
    const CallOutcome outcome = list(c.xPath);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), 0);
    EXPECT_EQ(table_of(kWave), c.wave);
  }
  EXPECT_TRUE(history().empty());
}

// The value comes from the first attribute with the same local name, whatever
// its namespace; past eight attributes that first one is found by an index,
// which must give the same answer as the scan.
TEST_F(ListAttrTest, ValueIsLookedUpByLocalName) {
  const double fileID = open_xml(
      "<r xmlns:a=\"urn:a\" xmlns:b=\"urn:b\" xmlns=\"urn:d\">"
      "<e a:id=\"1\" b:id=\"2\" id=\"3\" k=\"&lt;&amp;\"/>"
      "<f x0=\"0\" a:x1=\"1\" x2=\"2\" x3=\"3\" x4=\"4\" x5=\"5\" x6=\"6\" x7=\"7\" b:x1=\"9\" "
      "x8=\"8\"/>"
      "</r>");
  ASSERT_EQ(list(fileID, std::string("//*")).code, 0);
  EXPECT_EQ(table_of(kWave), table(3, {{"/*/*[1]", "id", "1"},
                                       {"/*/*[1]", "id", "1"},
                                       {"/*/*[1]", "id", "1"},
                                       {"/*/*[1]", "k", "<&"},
                                       {"/*/*[2]", "x0", "0"},
                                       {"/*/*[2]", "x1", "1"},
                                       {"/*/*[2]", "x2", "2"},
                                       {"/*/*[2]", "x3", "3"},
                                       {"/*/*[2]", "x4", "4"},
                                       {"/*/*[2]", "x5", "5"},
                                       {"/*/*[2]", "x6", "6"},
                                       {"/*/*[2]", "x7", "7"},
                                       {"/*/*[2]", "x1", "1"},
                                       {"/*/*[2]", "x8", "8"}}));
}

TEST_F(ListAttrTest, FailuresBeforeListingLeaveTheWave) {
  const Value books = std::string("//book");
  const Value none = std::string();
  expect_wave_kept(
      "XMLlistAttr", kWave, std::string("//book[1]"),
      {
          {"null xPath", -1, null_string, none, NULL_STRING_ARG, {}},
          {"null namespaces", 999, books, null_string, NULL_STRING_ARG, {}},
          {"unknown file ID", 999, books, none, 0, {"XMLlistAttr: fileID isn't valid\r"}},
          {"no compile",
           -1,
           std::string("//book["),
           none,
           0,
           {kXPathFailureLine, "Invalid expression\r"}},
          {"unknown function",
           -1,
           std::string("nosuchfunction()"),
           none,
           0,
           {kXPathFailureLine, "Unregistered function: nosuchfunction\r"}},
      });
}

// One MDChangeWave sizes the wave for every row and one text block fills it:
// a failure of the block leaves the wave cut back to no rows.
TEST_F(ListAttrTest, HostFailuresLeaveNoRows) {
  expect_faults(kWave, [&] { return list("//book"); },
                {
                    {"MDMakeWave", 1, kHostCode, std::nullopt},
                    {"MDChangeWave", 1, kHostCode, kNoAttributes},
                    {"GetTextWaveData", 1, kHostCode, table(3, {})},
                    {"WMSetHandleSize", 1, kHostCode, table(3, {})},
                    {"SetTextWaveData", 1, kHostCode, table(3, {})},
                });
}

}  // namespace
}  // namespace vardex_test
