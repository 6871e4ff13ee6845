#include "suggestions.h"

#include <algorithm>

#include "xophost/host.h"

namespace xophost::cli {
namespace {

// Edits of one character, and swaps of neighbours, that turn a into b: two
// rows of the table at a time (optimal string alignment needs three).
size_t distance(const std::string& a, const std::string& b) {
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    before.swap(previous);
    previous.swap(current);
  }
  return previous[b.size()];
}

// The most edits a slip of typing is taken to have made in a name this long.
size_t slips_allowed(size_t length) { return length <= 4 ? 1 : length <= 8 ? 2 : 3; }

constexpr size_t kMostSuggestions = 3;

}  // namespace

std::string did_you_mean(const std::string& name, const std::vector<std::string>& candidates) {
  const std::string key = name_key(name);
  size_t best = slips_allowed(name.size());
  std::vector<const std::string*> nearest;
  for (const std::string& candidate : candidates) {
    const size_t d = distance(key, name_key(candidate));
    if (d > best) continue;
    if (d < best) {
      best = d;
      nearest.clear();
    }
    if (d == best && nearest.size() < kMostSuggestions) nearest.push_back(&candidate);
  }
  if (nearest.empty()) return "";
  std::string text = "did you mean ";
  for (size_t i = 0; i < nearest.size(); ++i)
    text += (i == 0 ? "" : i + 1 == nearest.size() ? " or " : ", ") + *nearest[i];
  return text + "?";
}

std::string with_suggestion(const std::string& message, const std::string& name,
                            const std::vector<std::string>& candidates,
                            const std::string& otherwise) {
  const std::string suggestion = did_you_mean(name, candidates);
  return message + (suggestion.empty() ? otherwise : ": " + suggestion);
}

}  // namespace xophost::cli
