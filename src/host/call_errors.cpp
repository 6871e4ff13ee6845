#include "host/call_errors.h"

namespace {

std::vector<ReportedError>& kept() {
  static std::vector<ReportedError> errors;
  return errors;
}

// The call in progress; calls come on the host's one thread, one at a time.
CallErrors* current = nullptr;

}  // namespace

CallErrors::CallErrors() { current = this; }

CallErrors::~CallErrors() { current = nullptr; }

void CallErrors::end(bool failed) noexcept {
  if (failed || withheld_) kept() = reports_.take();
}

void CallErrors::withheld_failure() noexcept {
  if (current != nullptr) current->withheld_ = true;
}

const std::vector<ReportedError>& last_errors() { return kept(); }

void forget_last_errors() { kept() = {}; }
