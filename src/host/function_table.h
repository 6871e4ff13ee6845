// The one table of the sixteen external functions: index, name, parameter kinds
// in Igor's order, result kind and the function. XOPEntry hands out the
// addresses from it, and the build derives the host's resource description
// from it.
#pragma once

#include <new>
#include <vector>

#include "host/XOP.h"
#include "host/call_errors.h"
#include "host/parameter_blocks.h"

enum class Kind { number, string };

// What the host calls: a function of one parameter block.
using ExternalFunction = int (*)(void* parameterBlock);

struct FunctionEntry {
  int index;
  const char* name;
  std::vector<Kind> parameters;  // in Igor's order; the block holds them reversed
  Kind result;
  ExternalFunction function;     // null while the function is not built
};

const std::vector<FunctionEntry>& function_table();

// Whether a call ended in failure by what the host sees of it: a code, or a
// result that says so (a code withheld from the host is told to the call's
// reports by the result rule).
template <typename Block>
bool ends_in_failure(const Block& block, int code) {
  return code != 0 || block.result < 0;
}
inline bool ends_in_failure(const XMLschemaValidateStruct& block, int code) {
  return code != 0 || block.result != 1;
}
inline bool ends_in_failure(const XMLstrFmXpathStruct&, int code) { return code != 0; }
// Reading the kept reports is no call they could describe.
inline bool ends_in_failure(const XMLlastErrorsStruct&, int) { return false; }

// The edge between host and module: nothing but a code crosses it. Memory that
// runs out inside the module comes back as the host's out-of-memory code.
// Every libxml2 report of the call is collected on the way.
template <typename Block, int (*Function)(Block*)>
int external(void* parameterBlock) noexcept {
  Block* block = static_cast<Block*>(parameterBlock);
  CallErrors reports;
  int code;
  try {
    code = Function(block);
  } catch (...) {
    code = NOMEM;
  }
  reports.end(ends_in_failure(*block, code));
  return code;
}
