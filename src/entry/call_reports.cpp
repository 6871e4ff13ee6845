/*
 * Keeps one static list that last_errors hands out by reference, so what a caller sees through it
 * changes with the next failed call.
 */
#include "entry/call_reports.h"

namespace vardex {

namespace {

std::vector<ReportedError>& kept() {
  static std::vector<ReportedError> errors;
  return errors;
}

}  // namespace

void CallReports::end(bool failed) noexcept {
  if (failed) kept() = reports_.take();
}

const std::vector<ReportedError>& last_errors() { return kept(); }

void forget_last_errors() { kept() = {}; }

}  // namespace vardex
