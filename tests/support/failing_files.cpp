/*
 * Puts a table of counting wrappers in front of the system's file operations. Each wrapper asks
 * the shared ledger whether this call is the armed one, then either passes it on to the system's
 * function or answers with a refusal that fits its return type. The constructor installs the table
 * and starts a new ledger, fail_call arms a fault in it, and the destructor puts the former table
 * back.
 */
#include "support/failing_files.h"

#include <optional>
#include <type_traits>

namespace vardex_test {
namespace {

using vardex::platform::File;
using vardex::platform::FileOperations;
using vardex::platform::NewFileBeside;

// The calls counted, the one fault armed, and whether the latest counted call
// was the one failed, whose message failure_text then gives.
struct Ledger {
  const FileOperations* system = nullptr;
  std::map<std::string, long> counts;
  std::string operation;
  // Counts from the start of the ledger, not from the arming. Zero matches no call, as the first
  // one is counted as 1.
  long nth = 0;
  std::string why;
  bool forbidden = false;
  bool failedLast = false;

  bool fails(const char* called) {
    // Counts before comparing, and sets failedLast anew on each call, so a later call that goes
    // through takes the armed message away again.
    const long count = ++counts[called];
    failedLast = called == operation && count == nth;
    return failedLast;
  }
};

// Global because the table holds plain function pointers, which cannot carry an object with them.
Ledger ledger;

// What each kind of answer says for a refusal.
template <typename Result>
Result refusal() {
  // Must come before the integral case: bool is integral too, and -1 would turn into true, a
  // success.
  if constexpr (std::is_same_v<Result, bool>) {
    return false;
  } else if constexpr (std::is_integral_v<Result>) {
    return -1;
  } else if constexpr (std::is_same_v<Result, File>) {
    return File();
  } else {
    return std::nullopt;
  }
}

template <typename Argument>
void note_refusal(Argument&&) {}
// Chosen over the template for a NewFileBeside that can be changed; other arguments fall to the
// template and stay as they are.
void note_refusal(NewFileBeside& made) { made.folderRefused = ledger.forbidden; }

template <auto Operation>
struct Counted;

template <typename Result, typename... Arguments,
          Result (*FileOperations::*Operation)(Arguments...)>
struct Counted<Operation> {
  // Each operation has its own instantiation and so its own name, which count sets before the
  // table is used.
  static inline const char* name = nullptr;
  static Result call(Arguments... arguments) {
    // A call that is to fail never reaches the system, so it changes nothing on disk.
    if (!ledger.fails(name)) return (ledger.system->*Operation)(arguments...);
    (note_refusal(arguments), ...);
    return refusal<Result>();
  }
};

template <auto Operation>
void count(FileOperations& table, const char* name) {
  Counted<Operation>::name = name;
  table.*Operation = &Counted<Operation>::call;
}

std::string failure_text() {
  return ledger.failedLast ? ledger.why : ledger.system->failure_text();
}

const FileOperations& counting_files() {
  static const FileOperations table = [] {
    // Starts as a copy of the system's table, so an entry not replaced below still works as the
    // system's.
    FileOperations counting = vardex::platform::system_files();
    count<&FileOperations::facts_of>(counting, "facts_of");
    count<&FileOperations::real_path>(counting, "real_path");
    count<&FileOperations::link_target>(counting, "link_target");
    count<&FileOperations::same_file>(counting, "same_file");
    count<&FileOperations::open_for_reading>(counting, "open_for_reading");
    count<&FileOperations::new_file_beside>(counting, "new_file_beside");
    count<&FileOperations::open_for_writing>(counting, "open_for_writing");
    count<&FileOperations::move_over>(counting, "move_over");
    count<&FileOperations::hold_number>(counting, "hold_number");
    count<&FileOperations::write_all>(counting, "write_all");
    count<&FileOperations::read_some>(counting, "read_some");
    count<&FileOperations::rewind>(counting, "rewind");
    count<&FileOperations::sync>(counting, "sync");
    count<&FileOperations::reserve>(counting, "reserve");
    count<&FileOperations::truncate>(counting, "truncate");
    count<&FileOperations::take_owner>(counting, "take_owner");
    count<&FileOperations::take_mode>(counting, "take_mode");
    count<&FileOperations::take_extended_attributes_of>(counting, "take_extended_attributes_of");
    // Not counted itself, so asking for the message does not disturb failedLast.
    counting.failure_text = &failure_text;
    return counting;
  }();
  return table;
}

}  // namespace

FailingFiles::FailingFiles() : former_(vardex::platform::use_files(counting_files())) {
  ledger = Ledger();
  ledger.system = &vardex::platform::system_files();
}

FailingFiles::~FailingFiles() { vardex::platform::use_files(former_); }

void FailingFiles::fail_call(const std::string& operation, long nth, const std::string& why,
                             bool forbidden) {
  ledger.operation = operation;
  // Turns "from now on" into a total: after 3 calls, nth 2 arms call 5, and call 6 goes through
  // again.
  ledger.nth = call_count(operation) + nth;
  ledger.why = why;
  ledger.forbidden = forbidden;
}

void FailingFiles::clear_faults() {
  // An empty name matches no operation. The counts stay, so a fault armed later is still placed
  // correctly.
  ledger.operation.clear();
  ledger.failedLast = false;
}

long FailingFiles::call_count(const std::string& operation) const {
  const auto found = ledger.counts.find(operation);
  return found == ledger.counts.end() ? 0 : found->second;
}

}  // namespace vardex_test
