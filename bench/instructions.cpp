// Instruction counts of whole processes under valgrind's callgrind: the total,
// and the part spent inside libxml2's xmlParseDocument (every whole-document
// parse goes through it, in 2.9 as in 2.15), read from callgrind_annotate's
// inclusive listing. Counts do not depend on the machine's load, so the
// processes run several at a time.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "bench.h"

namespace bench {

namespace {

constexpr const char* kParseFunction = "xmlParseDocument";

// "1,234,567" at the start of `line`, or -1.
long long leading_count(const std::string& line) {
  long long count = -1;
  for (const char c : line) {
    if (c == ' ' && count < 0) continue;
    if (c == ',') continue;
    if (c < '0' || c > '9') break;
    count = (count < 0 ? 0 : count * 10) + (c - '0');
  }
  return count;
}

// Reads the total and the parse's inclusive count from callgrind_annotate.
Instructions annotate(const std::string& outFile) {
  Instructions counted;
  const std::string command =
      "callgrind_annotate --inclusive=yes --threshold=100 '" + outFile + "' 2>/dev/null";
  const std::unique_ptr<FILE, int (*)(FILE*)> listing(popen(command.c_str(), "r"), pclose);
  if (!listing) return counted;
  const std::string parseEntry = std::string(":") + kParseFunction + " ";
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, listing.get()) != nullptr) {
    const std::string line = buffer;
    const long long count = leading_count(line);
    if (count < 0) continue;
    if (line.find("PROGRAM TOTALS") != std::string::npos) {
      counted.total = count;
    } else if (line.find(parseEntry) != std::string::npos) {
      counted.parse += count;
    }
  }
  return counted;
}

}  // namespace

std::vector<Instructions> count_instructions(const std::vector<Argv>& processes,
                                             const std::string& folder, int jobs,
                                             double limitSeconds) {
  std::vector<Instructions> counts(processes.size());
  std::mutex next;
  size_t taken = 0;
  const auto work = [&] {
    for (;;) {
      size_t index;
      {
        const std::lock_guard<std::mutex> lock(next);
        if (taken == processes.size()) return;
        index = taken++;
      }
      if (processes[index].empty()) continue;
      const std::string outFile = folder + "/callgrind." + std::to_string(index);
      Argv argv = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + outFile};
      argv.insert(argv.end(), processes[index].begin(), processes[index].end());
      const Run run = run_process(argv, limitSeconds);
      if (run.ok()) {
        counts[index] = annotate(outFile);
      } else {
        counts[index].note = run.note;
      }
      std::remove(outFile.c_str());
    }
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < std::max(1, jobs); ++i) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  return counts;
}

}  // namespace bench
