// Igor keeps a wave's points column-major, so each change of a listing wave's
// row count moves every cell of its later columns, and a Handle grown in
// small steps may be copied at each: a listing that grew its wave a row at a
// time would be quadratic in Igor. Each listing sizes its wave once and hands
// it every cell in one text block: the same few host calls whatever the
// number of rows.
#include <map>

#include "listing/listing_tables.h"
#include "support/failing_host_operations.h"

namespace vardex_test {
namespace {

// `elements` elements below the root, each with one attribute.
std::string siblings(int elements) {
  std::string xml = "<r>";
  for (int i = 0; i < elements; ++i) xml += "<e a=\"" + std::to_string(i) + "\"/>";
  return xml + "</r>";
}

using Counts = std::map<std::string, long>;

Counts call_counts() {
  Counts counts;
  for (const auto& [operation, code] : kFailingHostOperations)
    counts[operation] = xophost::call_count(operation);
  return counts;
}

class ListingResizesTest : public ListingTest {
 protected:
  // The calls of one listing call, and the rows it wrote.
  std::pair<Counts, size_t> calls(const char* function, const std::vector<Value>& args,
                                  const char* wave) {
    Counts counts = call_counts();
    EXPECT_EQ(number_of(call(function, args)), 0);
    for (auto& [operation, count] : counts) count = xophost::call_count(operation) - count;
    const std::optional<Table> listing = table_of(wave);
    return {counts, listing ? listing->rows.size() : 0};
  }
};

TEST_F(ListingResizesTest, AsManyResizesForTenThousandRowsAsForTen) {
  const double small = open_xml(siblings(10), "small.xml");
  const double large = open_xml(siblings(10000), "large.xml");
  struct Case {
    const char* function;
    const char* wave;
    std::vector<Value> (*args)(double fileID);
    size_t extraRows;  // the root's row, where the listing has one
  } cases[] = {
      {"XMLlistXPath", "M_listXPath",
       [](double id) {
         return std::vector<Value>{id, std::string("/r/e"), std::string()};
       },
       0},
      {"XMLlistAttr", "M_listAttr",
       [](double id) {
         return std::vector<Value>{id, std::string("/r/e"), std::string()};
       },
       0},
      {"XMLelemlist", "W_ElementList", [](double id) { return std::vector<Value>{id}; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    const auto [few, fewRows] = calls(c.function, c.args(small), c.wave);
    const auto [many, manyRows] = calls(c.function, c.args(large), c.wave);
    EXPECT_EQ(fewRows, 10 + c.extraRows);
    EXPECT_EQ(manyRows, 10000 + c.extraRows);
    EXPECT_EQ(many, few);
    EXPECT_EQ(many.at("MDChangeWave"), 1);
    EXPECT_EQ(many.at("SetTextWaveData"), 1);
  }
}

}  // namespace
}  // namespace vardex_test
