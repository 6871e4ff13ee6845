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
    "NewHandle",       "SetHandleSize",        "PtrAndHand",
    "GetCStringFromHandle", "PutCStringInHandle", "MDMakeWave",
    "MDGetWaveDimensions",  "MDChangeWave",    "MDSetTextWavePointValue",
    "MDGetTextWavePointValue", "GetTextWaveData", "SetTextWaveData",
    "GetNativePath",   "HFSToPosixPath",       "XOPOpenFile",
    "XOPCloseFile",
};

struct Fault {
  long call;  // the call number (counted since reset) that fails
  int code;
};

struct Ledger {
  std::unordered_map<std::string, long> counts;
  std::unordered_map<std::string, std::vector<Fault>> faults;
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
  ledger().faults[operation].push_back({call_count(operation) + nth, code});
}

void clear_faults() { ledger().faults.clear(); }

long call_count(const std::string& operation) {
  const auto found = ledger().counts.find(operation);
  return found == ledger().counts.end() ? 0 : found->second;
}

namespace detail {
namespace {

int count_and_match(const char* operation) {
  Ledger& book = ledger();
  const std::string name(operation);
  const long call = ++book.counts[name];
  const auto armed = book.faults.find(name);
  if (armed == book.faults.end()) return 0;
  std::vector<Fault>& pending = armed->second;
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
  ledger().faults.clear();
  ledger().counts.clear();
}

}  // namespace detail
}  // namespace xophost
