// The libxml2 reports of one external call, and those of the most recent call
// that ended in failure, which XMLlastErrors reads. They are the edge's: the
// table's edge (external<>) collects each call's reports through one guard and
// keeps them when the call ends in failure, as its row of the function table
// says (call_outcome.h). A call that ends in failure replaces the kept reports
// with its own, all of them, none when libxml2 reported nothing (a missing
// file, an unknown file ID); a call that succeeds leaves them as they were.
// XMLlastErrors only reads them.
#pragma once

#include <vector>

#include "xml/error_collector.h"

namespace vardex {

// Collects every report of one call while it lives.
class CallReports {
 public:
  CallReports() = default;
  CallReports(const CallReports&) = delete;
  CallReports& operator=(const CallReports&) = delete;

  // Whether the call has given any report so far.
  bool any() const { return !reports_.errors().empty(); }
  // The call is over: when it `failed`, its reports become the kept ones.
  void end(bool failed) noexcept;

 private:
  ErrorCollector reports_;
};

// The reports of the most recent call that ended in failure.
const std::vector<ReportedError>& last_errors();
// A new experiment starts with none kept, as with no document open.
void forget_last_errors();

}  // namespace vardex
