/*
 * Keeps the last failed call's reports in one static list; the reference last_errors() returns
 * sees every later change.
 */
#include "store/call_errors.h"

namespace vardex {

namespace {

std::vector<ReportedError>& kept() {
  static std::vector<ReportedError> errors;
  return errors;
}

}  // namespace

void CallErrors::end(bool failed) noexcept {
  if (failed) kept() = reports_.take();
}

const std::vector<ReportedError>& last_errors() { return kept(); }

void forget_last_errors() { kept() = {}; }

}  // namespace vardex
