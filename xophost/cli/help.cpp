/*
 * Builds the text that help prints, from three sources: the module's resources, the table of
 * built-in functions and a table of commands kept here. Each source has its own entry builder, and
 * all give the same shape, a form on one line and a summary indented below it. The full listing
 * and the lookup of one name share these builders, so an entry reads the same both ways. Nothing
 * is stored between calls; every text is built anew from the resources passed in.
 */
#include "help.h"

#include "builtins.h"

namespace xophost::cli {
namespace {

// The commands, each with its form and what it does.
struct Command {
  const char* name;
  const char* form;
  const char* summary;
};
// The entry for quit must stay last: the lookup of "exit" takes the last element instead of
// searching for it. A new command goes anywhere above it.
const Command kCommands[] = {
    {"Variable", "Variable name [= value], ...", "declares number variables (0 unless given)"},
    {"String", "String name [= value], ...", "declares string variables"},
    {"Print", "Print item, ...", "prints numbers and strings, or a wave as a table"},
    {"Edit", "Edit wave", "prints a wave as a table"},
    {"KillWaves", "KillWaves [/Z] wave, ...", "removes waves; /Z ignores missing ones"},
    {"NewExperiment", "NewExperiment", "tells the module a new experiment begins"},
    {"if", "if (condition) ... [elseif (condition) ...] [else ...] endif",
     "runs the lines of the first branch whose condition is not 0"},
    {"for", "for (i = 0; i < n; i += 1) ... endfor", "runs its lines while the condition holds"},
    {"do", "do ... while (condition)", "runs its lines, then again while the condition holds"},
    {"break", "break", "leaves the innermost for or do loop"},
    {"continue", "continue", "goes on with the next round of the innermost loop"},
    {"help", "help [name]", "lists the functions and commands, or shows one"},
    {"quit", "quit (or exit)", "ends the session"},
};

std::string declaration_word(Kind kind) { return kind == Kind::string ? "String" : "Variable"; }

// Variable XMLopenFile(String fileName), as Igor declares a function.
std::string external_entry(const FunctionInfo& function) {
  std::string text = "  " + declaration_word(function.result) + " " + function.name + "(";
  for (size_t i = 0; i < function.parameters.size(); ++i) {
    text += (i ? ", " : "") + declaration_word(function.parameters[i]);
    // The resources may name fewer parameters than the function has; those without a name are
    // shown by their type alone.
    if (i < function.parameterNames.size()) text += " " + function.parameterNames[i];
  }
  return text + ")\n      " + function.summary + "\n";
}

std::string builtin_entry(const Builtin& builtin) {
  std::string text = "  " + declaration_word(builtin.result) + " " + builtin.name + "(";
  std::string names = builtin.parameters;
  const size_t fewest = fewest_arguments(builtin);
  // Optional parameters are set in one pair of brackets, opened before the first of them and
  // closed after the loop. With kinds "ns|n" and names "a, b, c", fewest is 2 and the list reads:
  // Variable a, String b [, Variable c].
  for (size_t i = 0; i < most_arguments(builtin); ++i) {
    const size_t comma = names.find(", ");
    const std::string name = names.substr(0, comma);
    // Names are cut off the front one at a time, so they must be separated by exactly a comma and
    // a space.
    names = comma == std::string::npos ? "" : names.substr(comma + 2);
    const char kind = kind_letter(builtin, i);
    const char* word = kind == 'w' ? "Wave" : kind == 's' ? "String" : "Variable";
    text += std::string(i == fewest ? " [" : "") + (i ? ", " : "") + word + " " + name;
  }
  if (most_arguments(builtin) > fewest) text += "]";
  return text + ")\n      " + builtin.summary + "\n";
}

std::string command_entry(const Command& command) {
  return std::string("  ") + command.form + "\n      " + command.summary + "\n";
}

}  // namespace

std::string help_text(const Resources& resources) {
  std::string text = "The module's external functions:\n";
  for (const FunctionInfo& function : resources.functions) text += external_entry(function);
  text += "Igor's built-in functions that xophost has:\n";
  for (const Builtin& builtin : builtins())
    if (builtin.igors) text += builtin_entry(builtin);
  text += "xophost's own functions, which Igor does not have:\n";
  for (const Builtin& builtin : builtins())
    if (!builtin.igors) text += builtin_entry(builtin);
  text += "Commands:\n";
  for (const Command& command : kCommands) text += command_entry(command);
  return text;
}

std::optional<std::string> help_text(const Resources& resources, const std::string& name) {
  // The module's functions are searched before the built-in ones, the same order in which the
  // interpreter resolves a call, so help describes the function that a call would reach.
  for (const FunctionInfo& function : resources.functions)
    if (same_name(function.name, name)) return external_entry(function);
  if (const Builtin* builtin = find_builtin(name)) return builtin_entry(*builtin);
  for (const Command& command : kCommands)
    if (same_name(command.name, name)) return command_entry(command);
  if (same_name(name, "exit")) return command_entry(kCommands[std::size(kCommands) - 1]);
  return std::nullopt;
}

std::vector<std::string> help_topics(const Resources& resources) {
  std::vector<std::string> topics;
  for (const FunctionInfo& function : resources.functions) topics.push_back(function.name);
  // Both the host's own built-ins and Igor's are offered. The alias "exit" is found by the lookup
  // but is not among these names.
  for (const Builtin& builtin : builtins()) topics.emplace_back(builtin.name);
  for (const Command& command : kCommands) topics.emplace_back(command.name);
  return topics;
}

}  // namespace xophost::cli
