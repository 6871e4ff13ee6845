// The one table of the external functions, the one home of every fact
// about each: index, name, parameter kinds in Igor's order, result kind, the
// function, its line for a file ID no open document has, the result it answers
// when it fails, what counts as its failure and which of its codes reach the
// host, and the help a user reads. XOPEntry hands out the addresses from it,
// the build derives the host's resource description from it, and its edge
// (external<>) applies the rest, so that a function's entry file returns its
// outcome's code and writes only a result of its own.
#pragma once

#include <vector>

#include "entry/call_outcome.h"
#include "entry/call_reports.h"
#include "host/XOP.h"
#include "host/error_codes.h"

namespace vardex {

enum class Kind { number, string };

// What the host calls: a function of one parameter block.
using ExternalFunction = int (*)(void* parameterBlock);

// What the host learns of a function: from the resource description, and
// its address.
struct FunctionSignature {
  int index;
  const char* name;
  std::vector<Kind> parameters;  // in Igor's order; the block holds them reversed
  Kind result;
  ExternalFunction function;  // external<the function>
};

// What a user is told of a function: its parameters' names, comma-separated
// in Igor's order, and one line on what it does. The build writes both into
// the host's resource description, where the command line's help reads them.
struct FunctionHelp {
  const char* parameters = nullptr;
  const char* summary = nullptr;
};

struct FunctionEntry : FunctionSignature {
  CallRules rules;
  FunctionHelp help;
};

const std::vector<FunctionEntry>& function_table();

// The function of `index`, or null when no row has that index.
ExternalFunction function_of(int64_t index);

// The row whose function is `function`.
const FunctionEntry& row_of(ExternalFunction function);

template <typename Function>
struct ParameterBlockOf;
template <typename Block>
struct ParameterBlockOf<int (*)(Block*)> {
  using type = Block;
};

// The edge between host and module: nothing but a code crosses it, and only
// the codes that the row lets through. Memory that runs out inside the module
// comes back as the host's out-of-memory code. Every libxml2 report of the
// call is collected on the way, and kept when the call ends in failure.
template <auto Function>
int external(void* parameterBlock) noexcept {
  using Block = typename ParameterBlockOf<decltype(Function)>::type;
  static const CallRules& rules = row_of(&external<Function>).rules;
  Block& block = *static_cast<Block*>(parameterBlock);
  CallReports reports;
  answer_failure(block.result, rules);
  int code;
  try {
    code = Function(&block);
  } catch (...) {
    code = NOMEM;
  }
  answer_outcome(block.result, rules, code);
  // Nothing else is printed once a function finds no document for its file
  // ID, so the line stands where the lookup was.
  if (code == FILEID_NOT_VALID && rules.unknownFileLine != nullptr)
    XOPNotice(rules.unknownFileLine);
  reports.end(ends_in_failure(rules.failsWhen, code, number_of(block.result), reports.any()));
  return code_for_host(code, rules.withheld);
}

}  // namespace vardex
