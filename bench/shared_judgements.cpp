// The verdicts of the aims, shared by the tables of rows.
#include <algorithm>
#include <cstdio>

#include "bench.h"

namespace bench {

std::string ratio_text(double ratio, double limit) {
  char text[96];
  std::snprintf(text, sizeof text, "%s: %.2fx (aim at most %.2fx)",
                ratio <= limit ? "met" : "MISSED", ratio, limit);
  return text;
}

namespace {

const Rounds* largest_flat(const Results& results, const std::string& label) {
  return results.find(label, Shape::flat, results.sizes().back());
}

std::string with_least(const std::vector<double>& ratios, double limit) {
  const std::optional<double> middle = median(ratios);
  if (!middle) return "not measured";
  char text[48];
  std::snprintf(text, sizeof text, ", least %.2fx", *least(ratios));
  return ratio_text(*middle, limit) + text;
}

}  // namespace

std::string largest_flat_verdict(const Results& results, const std::string& label,
                                 bool againstFloor, double limit) {
  const Rounds* rounds = largest_flat(results, label);
  if (rounds == nullptr) return "not measured";
  return with_least(rounds->time_ratios(againstFloor ? rounds->floor : rounds->peer), limit);
}

std::string largest_flat_memory_verdict(const Results& results, const std::string& label,
                                        double limit) {
  const Rounds* rounds = largest_flat(results, label);
  if (rounds == nullptr) return "not measured";
  return with_least(rounds->memory_ratios(rounds->peer), limit);
}

std::string widest_spread_verdict(const Results& results, const std::vector<std::string>& labels,
                                  double limit, Shape shape) {
  double worst = 0;
  std::string worstRow;
  for (const std::string& label : labels) {
    double lowest = 0, highest = 0;
    for (const size_t size : results.sizes()) {
      const Rounds* rounds = results.find(label, shape, size);
      const std::optional<double> seconds = rounds ? median_seconds(rounds->module) : std::nullopt;
      // A size the row did not finish at (over the limit, say) hides its
      // worst spread: the aim is missed, not met on the sizes left.
      if (rounds != nullptr && !seconds) return "MISSED: " + label + " not finished at every size";
      // Only a size at which the row has no results gets here, and it is skipped without failing
      // the aim.
      if (!seconds) continue;
      // The fixed start-up would otherwise weigh most on the small sizes and look like a spread.
      const double each = (*seconds - results.startSeconds) / static_cast<double>(size);
      // Zero stands for "no size seen yet", so the first value is taken as it is.
      lowest = lowest == 0 ? each : std::min(lowest, each);
      highest = std::max(highest, each);
    }
    // A row whose time does not exceed the start-up has no usable lowest value and is passed over,
    // which also avoids dividing by zero.
    if (lowest > 0 && highest / lowest > worst) {
      worst = highest / lowest;
      worstRow = label;
    }
  }
  if (worst == 0) return "not measured";
  return ratio_text(worst, limit) + ", widest: " + worstRow;
}

}  // namespace bench
