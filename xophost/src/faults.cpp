#include "faults.h"

#include <algorithm>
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
// address leads straight to its entry without building or hashing a string.
struct Ledger {
  std::unordered_map<std::string, Entry> entries;  // node-based: entries stay put
  std::unordered_map<const char*, Entry*> byAddress;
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
}

void clear_faults() {
  for (auto& [name, entry] : ledger().entries) entry.faults.clear();
}

long call_count(const std::string& operation) {
  const auto found = ledger().entries.find(operation);
  return found == ledger().entries.end() ? 0 : found->second.calls;
}

namespace detail {
namespace {

int count_and_match(const char* operation) {
  Ledger& book = ledger();
  Entry*& entry = book.byAddress[operation];
  if (entry == nullptr) entry = &book.entries[operation];
  const long call = ++entry->calls;
  std::vector<Fault>& pending = entry->faults;
  if (pending.empty()) return 0;
  const auto due = std::find_if(pending.begin(), pending.end(),
                                [call](const Fault& fault) { return fault.call == call; });
  if (due == pending.end()) return 0;
  const int code = due->code;
  pending.erase(due);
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
  ledger().byAddress.clear();
  ledger().entries.clear();
}

}  // namespace detail
}  // namespace xophost
