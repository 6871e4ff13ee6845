// What `help` shows: every external function of the module, from its
// resources, and every built-in one, each with its parameters and one line
// on what it does, then the commands of the language.
#pragma once

#include <optional>
#include <string>

#include "xophost/host.h"

namespace xophost::cli {

// The whole listing, lines ended with "\n".
std::string help_text(const Resources& resources);
// The entry of one function or command, found as Igor matches names; nullopt
// when no function or command has that name.
std::optional<std::string> help_text(const Resources& resources, const std::string& name);
// Every name help knows, for suggestions.
std::vector<std::string> help_topics(const Resources& resources);

}  // namespace xophost::cli
