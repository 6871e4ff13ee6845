/*
 * Turns waves into comparable tables and runs the two failure checks the listing suites share.
 * Both checks call a listing that is meant to fail, then compare its code, its returned number and
 * the wave against what the case expects. One starts from a wave that must survive, the other from
 * no wave at all.
 */
#include "listing/listing_tables.h"

#include <algorithm>

namespace vardex_test {

std::optional<Table> table_of(const std::string& name) {
  const xophost::Wave* wave = xophost::find_wave(name);
  if (wave == nullptr) return std::nullopt;
  Table result{wave->dimensions(), {}};
  // A wave without a column dimension still has one cell per row; the 0 stays in `dimensions`, so
  // it doesn't equal a one-column table.
  const CountInt columns = std::max<CountInt>(result.dimensions[1], 1);
  for (CountInt row = 0; row < result.dimensions[0]; ++row) {
    Row cells;
    for (CountInt column = 0; column < columns; ++column) cells.push_back(wave->cell(row, column));
    result.rows.push_back(cells);
  }
  return result;
}

Table table(CountInt columns, std::vector<Row> rows) {
  // Braced initializers run left to right, so the size is read before `rows` is moved from.
  return Table{{static_cast<CountInt>(rows.size()), columns, 0, 0}, std::move(rows)};
}

void PrintTo(const Table& table, std::ostream* out) {
  *out << table.dimensions[0] << "x" << table.dimensions[1] << "x" << table.dimensions[2] << "x"
       << table.dimensions[3] << " {";
  for (const Row& row : table.rows) {
    *out << "\n  [";
    for (const std::string& cell : row) *out << " \"" << cell << "\"";
    *out << " ]";
  }
  *out << " }";
}

void ListingTest::expect_wave_kept(const char* function, const std::string& wave, Value listing,
                                   const std::vector<EarlyFailure>& failures) {
  ASSERT_EQ(call(function, {catalog_, listing, std::string()}).code, 0);
  const std::optional<Table> before = table_of(wave);
  for (const EarlyFailure& c : failures) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    const CallOutcome outcome =
        call(function, {c.fileID == -1 ? catalog_ : c.fileID, c.xPath, c.namespaces});
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_EQ(history(), c.history);
    EXPECT_EQ(table_of(wave), before);
  }
}

void ListingTest::expect_faults(const std::string& wave,
                                const std::function<CallOutcome()>& listing,
                                const std::vector<HostFault>& faults) {
  UnseenByHost unseen;
  for (const HostFault& fault : faults) {
    if (!unseen.sees(fault.operation)) continue;
    SCOPED_TRACE(std::string(fault.operation) + " #" + std::to_string(fault.nth));
    // Removes what the previous fault left, so a failed MDMakeWave can be seen to leave no wave.
    xophost::kill_wave(wave);
    xophost::fail_call(fault.operation, fault.nth, kHostCode);
    const CallOutcome outcome = listing();
    // Disarmed before the checks, so a fault the listing never reached can't strike a later call.
    xophost::clear_faults();
    EXPECT_EQ(outcome.code, fault.code);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_EQ(table_of(wave), fault.wave);
  }
  if (unseen) GTEST_SKIP() << unseen;
}

}  // namespace vardex_test
