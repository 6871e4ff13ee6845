#include "faults.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "xophost/host.h"

namespace xophost {
namespace {

// The operations that have a failure mode of their own; only these can be
// armed, so that a misspelt name fails loudly instead of never firing.
const char* const kInjectable[] = {
    "WMNewHandle",
    "WMSetHandleSize",
    "WMPtrAndHand",
    "GetCStringFromHandle",
    "PutCStringInHandle",
    "MDMakeWave",
    "MDGetWaveDimensions",
    "MDChangeWave",
    "MDSetTextWavePointValue",
    "MDGetTextWavePointValue",
    "GetTextWaveData",
    "SetTextWaveData",
    "GetNativePath",
    "HFSToPosixPath",
    "XOPOpenFile",
    "XOPCloseFile",
};

struct Fault {
  long call;  // the call number (counted since reset) that fails
  int code;
};

struct Entry {
  long calls = 0;
  std::vector<Fault> faults;
};

// Every host operation asks here on every call, so the common case must be
// cheap: operations name themselves by string literals, and each literal's
// address leads to its entry through a small table probed from the address's
// own bits, without building or hashing a string or dividing; and with no
// fault armed anywhere, the count is all there is to do.
struct Ledger {
  std::unordered_map<std::string, Entry> entries;  // node-based: entries stay put
  struct Slot {
    const char* literal = nullptr;
    Entry* entry = nullptr;
  };
  // Far more slots than the host has operations, so a probe ends within a
  // slot or two; the table never fills past half, later names go uncached.
  static constexpr size_t kSlots = 256;
  std::array<Slot, kSlots> byAddress{};
  size_t cached = 0;
  size_t armed = 0;  // faults not yet fired, in all entries

  Entry& entry_of(const char* literal) {
    size_t at = (reinterpret_cast<uintptr_t>(literal) >> 3) & (kSlots - 1);
    while (byAddress[at].literal != nullptr) {
      if (byAddress[at].literal == literal) return *byAddress[at].entry;
      at = (at + 1) & (kSlots - 1);
    }
    Entry& found = entries[literal];
    if (2 * (cached + 1) <= kSlots) {
      byAddress[at] = {literal, &found};
      ++cached;
    }
    return found;
  }
};

Ledger& ledger() {
  static Ledger instance;
  return instance;
}

bool injectable(const std::string& operation) {
  return std::any_of(std::begin(kInjectable), std::end(kInjectable),
                     [&](const char* name) { return operation == name; });
}

}  // namespace

void fail_call(const std::string& operation, int nth, int code) {
  if (!injectable(operation))
    throw std::invalid_argument("fail_call: " + operation + " has no failure mode to inject");
  if (nth < 1) throw std::invalid_argument("fail_call: nth must be 1 or more");
  if (code == 0) throw std::invalid_argument("fail_call: a fault needs a non-zero code");
  ledger().entries[operation].faults.push_back({call_count(operation) + nth, code});
  ++ledger().armed;
}

void clear_faults() {
  for (auto& [name, entry] : ledger().entries) entry.faults.clear();
  ledger().armed = 0;
}

long call_count(const std::string& operation) {
  const auto found = ledger().entries.find(operation);
  return found == ledger().entries.end() ? 0 : found->second.calls;
}

namespace detail {
namespace {

int count_and_match(const char* operation) {
  Ledger& book = ledger();
  Entry& entry = book.entry_of(operation);
  const long call = ++entry.calls;
  if (book.armed == 0) return 0;
  std::vector<Fault>& pending = entry.faults;
  if (pending.empty()) return 0;
  const auto due = std::find_if(pending.begin(), pending.end(),
                                [call](const Fault& fault) { return fault.call == call; });
  if (due == pending.end()) return 0;
  const int code = due->code;
  pending.erase(due);
  --book.armed;
  return code;
}

}  // namespace

int count_call(const char* operation) noexcept {
  try {
    return count_and_match(operation);
  } catch (...) {
    return 0;  // the ledger itself ran out of memory; the call goes ahead
  }
}

void reset_faults_and_counts() {
  Ledger& book = ledger();
  book.byAddress = {};
  book.cached = 0;
  book.armed = 0;
  book.entries.clear();
}

}  // namespace detail
}  // namespace xophost
