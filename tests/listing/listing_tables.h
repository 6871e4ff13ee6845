// What the listing suites share: the catalog document open, and waves read
// back as tables of rows.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/module_test.h"

namespace vardex_test {

using Row = std::vector<std::string>;

// A listing wave: its four sizes and its cells row by row.
struct Table {
  std::array<CountInt, MAX_DIMENSIONS> dimensions{};
  std::vector<Row> rows;
  bool operator==(const Table& other) const {
    return dimensions == other.dimensions && rows == other.rows;
  }
};

// The wave `name` as a table, or nullopt when there is no such wave.
std::optional<Table> table_of(const std::string& name);
// A wave of rows.size() rows by `columns` columns holding `rows`.
Table table(CountInt columns, std::vector<Row> rows);
void PrintTo(const Table& table, std::ostream* out);

constexpr int kHostCode = 77;  // any code of the host's is passed on unchanged
inline const char kXPathFailureLine[] = "Vardex: Failure with XPath expression\r";

// A call of an XPath listing that fails before it lists.
struct EarlyFailure {
  const char* what;
  double fileID;  // -1: the catalog
  Value xPath, namespaces;
  int code;
  std::vector<std::string> history;
};

// A host operation that fails during a listing, and what the listing leaves.
struct HostFault {
  const char* operation;
  int nth;
  int code;  // what the host sees
  std::optional<Table> wave;
};

// The catalog: a processing instruction "style" before the root catalog,
// which declares bk for urn:example:books and holds a comment, book id=1,
// book id=2 bk:lang=en holding title (text, bk:em, text), and bk:note.
class ListingTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    catalog_ = open_document(data_path("catalog.xml"));
  }
  double catalog_ = -1;

  // Calls `function` with each case after a successful `listing` and checks
  // that `wave` stays as that call left it.
  void expect_wave_kept(const char* function, const std::string& wave, Value listing,
                        const std::vector<EarlyFailure>& failures);
  // Runs `listing` once for each fault, with no wave `wave` before it.
  void expect_faults(const std::string& wave, const std::function<CallOutcome()>& listing,
                     const std::vector<HostFault>& faults);
};

}  // namespace vardex_test
