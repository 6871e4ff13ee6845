// The nearest names to a mistyped one, for errors that say what was meant.
#pragma once

#include <string>
#include <vector>

namespace xophost::cli {

// "did you mean A?" or "did you mean A or B?" with the candidates
// nearest to `name` (by edits of one character or a swap of two neighbours,
// letters compared without regard to case, as Igor matches names), or ""
// when none is near enough to be a likely slip.
std::string did_you_mean(const std::string& name, const std::vector<std::string>& candidates);

// `message`, then ": " and the suggestion, or `otherwise` when there is none.
std::string with_suggestion(const std::string& message, const std::string& name,
                            const std::vector<std::string>& candidates,
                            const std::string& otherwise = "");

}  // namespace xophost::cli
