// The parts of Igor's language that this host does not have, each named the
// way a user who wrote it would look for it, so that an error says what is
// missing rather than which character came unexpected.
#pragma once

#include <optional>
#include <string>

namespace xophost::cli {

// "xophost has no WHAT; see README", for a construct of Igor's this host lacks.
std::string missing(const std::string& what);

// What an Igor character that the language does not use stands for (the
// `$` of a string used as a name, the `?` of the conditional operator, ...),
// with `next` the character after it; nullopt for a character Igor has no
// use for either.
std::optional<std::string> missing_character(char c, char next);

// The same for a word of Igor's that opens a statement (Function, Make,
// switch, ...) or names a function (IndexedFile, ...) this host lacks.
std::optional<std::string> missing_word(const std::string& word);

}  // namespace xophost::cli
