// The one table of the fifteen external functions: index, name, parameter kinds
// in Igor's order, result kind and the function. XOPEntry hands out the
// addresses from it, and the build derives the host's resource description
// from it.
#pragma once

#include <new>
#include <vector>

#include "host/XOP.h"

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

// The edge between host and module: nothing but a code crosses it. Memory that
// runs out inside the module comes back as the host's out-of-memory code.
template <typename Block, int (*Function)(Block*)>
int external(void* parameterBlock) noexcept {
  try {
    return Function(static_cast<Block*>(parameterBlock));
  } catch (...) {
    return NOMEM;
  }
}
