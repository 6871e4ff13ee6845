// Igor keeps a wave's points column-major, so each change of a listing wave's
// row count moves every cell of its later columns: a listing that grew its
// wave a row at a time would be quadratic in Igor. Each listing resizes its
// wave the same few times whatever the number of rows.
#include "listing/listing_tables.h"

namespace vardex_test {
namespace {

// `elements` elements below the root, each with one attribute.
std::string siblings(int elements) {
  std::string xml = "<r>";
  for (int i = 0; i < elements; ++i) xml += "<e a=\"" + std::to_string(i) + "\"/>";
  return xml + "</r>";
}

class ListingResizesTest : public ListingTest {
 protected:
  // The MDChangeWave calls of one listing call, and the rows it wrote.
  std::pair<long, size_t> resizes(const char* function, std::vector<Value> args,
                                  const char* wave) {
    const long before = xophost::call_count("MDChangeWave");
    EXPECT_EQ(number_of(call(function, args)), 0);
    const std::optional<Table> listing = table_of(wave);
    return {xophost::call_count("MDChangeWave") - before, listing ? listing->rows.size() : 0};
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
       [](double id) { return std::vector<Value>{id, std::string("/r/e"), std::string()}; }, 0},
      {"XMLlistAttr", "M_listAttr",
       [](double id) { return std::vector<Value>{id, std::string("/r/e"), std::string()}; }, 0},
      {"XMLelemlist", "W_ElementList", [](double id) { return std::vector<Value>{id}; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    const auto [fewResizes, fewRows] = resizes(c.function, c.args(small), c.wave);
    const auto [manyResizes, manyRows] = resizes(c.function, c.args(large), c.wave);
    EXPECT_EQ(fewRows, 10 + c.extraRows);
    EXPECT_EQ(manyRows, 10000 + c.extraRows);
    EXPECT_EQ(manyResizes, fewResizes);
    EXPECT_LE(manyResizes, 2);
  }
}

}  // namespace
}  // namespace vardex_test
