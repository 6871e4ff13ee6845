/*
 * Recognises characters and words of Igor's language that the command line does not offer, and
 * answers with an error text that names the feature and often a way round it. Characters go
 * through a switch and words through a table, and both hand their phrase to missing() for the
 * common wording. An empty optional means there is nothing special to say, which leaves the error
 * to the caller.
 */
#include "unsupported.h"

#include "xophost/host.h"

namespace xophost::cli {
namespace {

// `what` lands in the middle of missing()'s sentence, so it starts with the feature as a noun and
// ends without a full stop. Words of one construct repeat its text: case and endswitch both speak
// of switch.
struct MissingWord {
  const char* word;
  const char* what;
};

// Words of Igor's a procedure for XML commonly holds, the ones a user of the
// command line is likeliest to try.
const MissingWord kMissingWords[] = {
    {"Function", "user functions (Function ... End): a script runs its lines in order"},
    {"Macro", "macros (Macro ... End): a script runs its lines in order"},
    {"Proc", "procedures (Proc ... End): a script runs its lines in order"},
    {"End", "user functions (Function ... End): a script runs its lines in order"},
    {"return", "return: a script runs its lines in order; break leaves a loop"},
    {"switch", "switch: write if/elseif/else/endif"},
    {"strswitch", "strswitch: write if/elseif/else/endif with cmpstr"},
    {"case", "switch: write if/elseif/else/endif"},
    {"endswitch", "switch: write if/elseif/else/endif"},
    {"try", "try/catch: an error stops a script"},
    {"Make", "Make: waves come from the module's functions"},
    {"Duplicate", "Duplicate: waves come from the module's functions"},
    {"Redimension", "Redimension: waves come from the module's functions"},
    {"Wave", "wave references (WAVE w = ...): name a wave directly"},
    {"NVAR", "global variable references (NVAR): variables are declared with Variable"},
    {"SVAR", "global string references (SVAR): strings are declared with String"},
    {"DFREF", "data folders: there is one current data folder"},
    {"SetDataFolder", "data folders: there is one current data folder"},
    {"NewDataFolder", "data folders: there is one current data folder"},
    {"NewPath", "symbolic paths: give a folder's path as a string"},
    {"IndexedFile",
     "IndexedFile, which needs a symbolic path: ListFiles(folder, extension) lists a folder's "
     "files"},
    {"Display", "graphs (Display): Edit shows a wave as a table"},
    {"printf", "printf: Print joins its items with spaces; num2str makes a number text"},
    {"sprintf", "sprintf: num2str makes a number text and + joins strings"},
    {"Execute", "Execute: type the command itself"},
};

}  // namespace

std::string missing(const std::string& what) { return "xophost has no " + what + "; see README"; }

// `next` is the character after `c` and matters only for '&', where "&=" gets a wording of its
// own. The valid operators && and || must be taken before asking: '&' followed by '&' would still
// be answered as a bitwise &.
std::optional<std::string> missing_character(char c, char next) {
  switch (c) {
    case '$': return missing("$ (a string used as a name): write the name itself");
    case '?':
    case ':': return missing("conditional operator (? :): write if/else/endif");
    case '^': return missing("^ (powers): multiply, or take the power with XPath");
    case '&': return missing(next == '=' ? "&= or bitwise &: write &&" : "bitwise &: write &&");
    case '|': return missing("bitwise |: write ||");
    case '{':
    case '}': return missing("wave value lists ({...}): waves come from the module's functions");
    case '#': return missing("compiler directives (#include, #pragma)");
    case '\'': return missing("quoted liberal names ('name'): names are letters, digits and _");
    default: return std::nullopt;
  }
}

// The first entry that matches wins. For example, "case" gives "xophost has no switch: write
// if/elseif/else/endif; see README".
std::optional<std::string> missing_word(const std::string& word) {
  for (const MissingWord& entry : kMissingWords)
    if (same_name(word, entry.word)) return missing(entry.what);
  return std::nullopt;
}

}  // namespace xophost::cli
