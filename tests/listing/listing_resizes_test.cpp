// Igor keeps a wave's points column-major, so each change of a listing wave's
// row count moves every cell of its later columns, and a Handle grown in
// small steps may be copied at each: a listing that grew its wave a row at a
// time would be quadratic in Igor. Each listing makes one call per cell it
// writes and otherwise the same few host calls whatever the number of rows.
#include <iterator>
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

// The operations a listing calls once for each cell (the toolkit's own
// PutCStringInHandle sizes the Handle with WMSetHandleSize).
bool per_cell(const std::string& operation) {
  return operation == "PutCStringInHandle" || operation == "MDSetTextWavePointValue" ||
         operation == "WMSetHandleSize";
}

using Counts = std::map<std::string, long>;

Counts call_counts() {
  Counts counts;
  for (const auto& [operation, code] : kFailingHostOperations)
    counts[operation] = xophost::call_count(operation);
  return counts;
}

// The counts of the operations that do not go once per cell.
Counts per_listing(Counts counts) {
  for (auto it = counts.begin(); it != counts.end();)
    it = per_cell(it->first) ? counts.erase(it) : std::next(it);
  return counts;
}

// Whether no per-cell operation was called more often than the wave has cells.
bool at_most_once_per_cell(const Counts& counts, size_t cells) {
  for (const auto& [operation, count] : counts)
    if (per_cell(operation) && count > static_cast<long>(cells)) return false;
  return true;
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
    EXPECT_EQ(per_listing(many), per_listing(few));
    EXPECT_LE(many.at("MDChangeWave"), 2);
    EXPECT_TRUE(at_most_once_per_cell(many, manyRows * 4));  // four columns at the most
  }
}

}  // namespace
}  // namespace vardex_test
