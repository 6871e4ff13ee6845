// What several tables of rows share: lxml peers that time themselves, and the
// verdicts of the aims.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench.h"

namespace bench {

Measurement run_timed_python(const std::string& script, const std::vector<std::string>& args,
                             const std::string& scratchFolder) {
  const char* chosen = std::getenv("VARDEX_BENCH_PYTHON");
  std::vector<std::string> argv = {chosen != nullptr && *chosen != '\0' ? chosen : "python3", "-c",
                                   script};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string out = scratchFolder + "/python.out";
  Measurement run = run_peer(argv, out);
  if (run.status != Measurement::Status::ok) {
    if (run.status == Measurement::Status::failed) run.note += " (is python3-lxml installed?)";
    return run;
  }
  std::ifstream reported(out);
  double seconds = 0;
  if (!(reported >> seconds)) return Measurement::failed("the script printed no time");
  return Measurement::took(seconds);
}

std::string ratio_text(double ratio, double limit) {
  char text[96];
  std::snprintf(text, sizeof text, "%s: %.2fx (aim at most %.1fx)",
                ratio <= limit ? "met" : "MISSED", ratio, limit);
  return text;
}

std::string widest_spread_verdict(const Results& results, const std::vector<std::string>& labels,
                                  const std::vector<Shape>& shapes, double limit) {
  double worst = 0;
  std::string worstRow = "none measured";
  for (const Shape shape : shapes) {
    for (const std::string& label : labels) {
      double least = INFINITY;
      double most = 0;
      for (const size_t size : results.sizes()) {
        if (const auto each = results.per_element(label, shape, size)) {
          least = std::min(least, *each);
          most = std::max(most, *each);
        }
      }
      if (most > 0 && most / least > worst) {
        worst = most / least;
        worstRow = label + " (" + shape_name(shape) + ")";
      }
    }
  }
  return ratio_text(worst, limit) + ", widest spread: " + worstRow;
}

}  // namespace bench
