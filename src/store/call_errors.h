// The libxml2 reports of one external call, and those of the most recent call
// that ended in failure, which XMLlastErrors reads.
//
// Every call of an external function but XMLlastErrors ends either in success
// or in failure: in failure when it returns a non-zero code, when its result
// says failure (below zero; anything but 1 from XMLschemaValidate), or when
// its code is withheld from the host. A call that ends in failure replaces the
// kept reports with its own, all of them, none when libxml2 reported nothing
// (a missing file, an unknown file ID); a call that succeeds leaves them as
// they were. XMLlastErrors only reads them.
#pragma once

#include <vector>

#include "xml/error_collector.h"

namespace vardex {

class CallErrors {
 public:
  CallErrors() = default;
  CallErrors(const CallErrors&) = delete;
  CallErrors& operator=(const CallErrors&) = delete;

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
