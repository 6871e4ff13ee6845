// The one table of the sixteen external functions: index, name, parameter kinds
// in Igor's order, result kind, and the function with the rule for which of its
// failure codes reach the host. XOPEntry hands out the addresses from it, and
// the build derives the host's resource description from it.
#pragma once

#include <vector>

#include "entry/result_rule.h"
#include "host/XOP.h"
#include "host/parameter_blocks.h"
#include "store/call_errors.h"

namespace vardex {

enum class Kind { number,
                  string };

// What the host calls: a function of one parameter block.
using ExternalFunction = int (*)(void* parameterBlock);

struct FunctionEntry {
  int index;
  const char* name;
  std::vector<Kind> parameters;  // in Igor's order; the block holds them reversed
  Kind result;
  ExternalFunction function;  // external<...>: the function and its result rule
};

const std::vector<FunctionEntry>& function_table();

// The function of `index`, or null when no row has that index.
ExternalFunction function_of(int64_t index);

template <typename Function>
struct ParameterBlockOf;
template <typename Block>
struct ParameterBlockOf<int (*)(Block*)> {
  using type = Block;
};

// Whether a call ended in failure: a code (withheld from the host or not), or
// a result that says so.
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

// The edge between host and module: nothing but a code crosses it, and only
// the codes that `withheld` lets through. Memory that runs out inside the
// module comes back as the host's out-of-memory code. Every libxml2 report of
// the call is collected on the way.
template <auto Function, Withheld withheld>
int external(void* parameterBlock) noexcept {
  using Block = typename ParameterBlockOf<decltype(Function)>::type;
  Block* block = static_cast<Block*>(parameterBlock);
  CallErrors reports;
  int code;
  try {
    code = Function(block);
  } catch (...) {
    code = NOMEM;
  }
  reports.end(ends_in_failure(*block, code));
  return code_for_host(code, withheld);
}

}  // namespace vardex
