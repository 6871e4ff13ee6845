// The functions the language has of its own, beside the module's: Igor's
// built-in ones that a procedure for XML needs, with Igor's names and
// meaning, and ListFiles, this host's stand-in for Igor's IndexedFile. One
// table: the interpreter calls from it and help lists it.
#pragma once

#include <string>
#include <vector>

#include "syntax.h"
#include "xophost/host.h"

namespace xophost::cli {

// An argument as a built-in receives it: a value, or the wave its name names.
struct Argument {
  Position at;
  Value value;
  const Wave* wave = nullptr;  // a wave parameter's wave; null for the others
};

struct Builtin {
  const char* name;
  // One letter a parameter, in order: n a number, s a string, w the name of a
  // wave; those after a '|' may be left out.
  const char* kinds;
  const char* parameters;  // their names, comma-separated
  Kind result;
  const char* summary;
  bool igors;  // false for the host's own, which Igor does not have
  // Throws ScriptError at an argument that it cannot take.
  Value (*run)(const std::vector<Argument>& arguments);
};

const std::vector<Builtin>& builtins();
// By name, as Igor matches names; null for none.
const Builtin* find_builtin(const std::string& name);

// The fewest and the most arguments `builtin` takes.
size_t fewest_arguments(const Builtin& builtin);
size_t most_arguments(const Builtin& builtin);
// The kind letter of parameter `i`.
char kind_letter(const Builtin& builtin, size_t i);

}  // namespace xophost::cli
