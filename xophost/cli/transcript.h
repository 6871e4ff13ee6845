// The machine-readable record of a run: one JSON object a line, for every
// call of an external function and every message sent to the module.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "xophost/host.h"

namespace xophost::cli {

class Transcript {
 public:
  explicit Transcript(std::ostream& out) : out_(out) {}

  // {"line": N, "call": "NAME", "args": [...], "result": R, "code": C,
  //  "history": [...], "waves": [...]}; each wave {"name", "dims", "cells"}.
  void call(int line, const std::string& name, const std::vector<Value>& args,
            const CallOutcome& outcome, const std::vector<std::string>& history,
            const std::vector<const Wave*>& waves);
  // {"line": N, "message": M, "answer": A}
  void message(int line, int message, int64_t answer);

 private:
  std::ostream& out_;
};

// The sizes up to the last one that is not zero, and at least one.
std::vector<CountInt> used_dimensions(const Wave& wave);

}  // namespace xophost::cli
