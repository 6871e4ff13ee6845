// Instruction counts of whole processes under valgrind's callgrind, read from
// its output file: the total; the part inside libxml2's xmlParseDocument
// (every whole-document parse goes through it, in 2.9 as in 2.15), its own
// instructions and those of everything it calls; and the module's own code.
// Counts do not depend on the machine's load, so the processes run several at
// a time.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "bench.h"

namespace bench {

namespace {

constexpr const char* kParseFunction = "xmlParseDocument";

// Whether a function of object `object`, compiled from `file`, is the
// module's own code: the module's object (a .xop), with line information, and
// not C (libxml2, linked into the module or not, is C).
bool module_code(const std::string& object, const std::string& file) {
  const auto ends = [](const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends(object, ".xop") && file != "???" && !ends(file, ".c");
}

// Callgrind's names are compressed: "(12) name" the first time, "(12)" after.
class Names {
 public:
  const std::string& operator()(const std::string& text) {
    if (text.empty() || text[0] != '(') return names_[text] = text;
    const size_t close = text.find(')');
    const std::string id = text.substr(0, close + 1);
    if (close + 1 < text.size()) names_[id] = text.substr(close + 2);
    return names_[id];
  }

 private:
  std::map<std::string, std::string> names_;
};

// The cost on a cost line ("position cost"; the position may be "+2", "-1"
// or "*"), or 0.
long long line_cost(const std::string& line) {
  const size_t space = line.find(' ');
  if (space == std::string::npos) return 0;
  return std::atoll(line.c_str() + space + 1);
}

Instructions read_counts(const std::string& outFile) {
  Instructions counted;
  std::ifstream in(outFile);
  Names objects, files, functions;
  std::string object, file, function, line;
  bool callCost = false;  // the next cost line is a call's, inclusive
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const char first = line[0];
    if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '*') {
      const long long cost = line_cost(line);
      if (function == kParseFunction) counted.parse += cost;
      if (!callCost && module_code(object, file)) counted.module += cost;
      callCost = false;
    } else if (line.rfind("ob=", 0) == 0) {
      object = objects(line.substr(3));
    } else if (line.rfind("fl=", 0) == 0) {
      file = files(line.substr(3));
    } else if (line.rfind("fi=", 0) == 0 || line.rfind("fe=", 0) == 0 ||
               line.rfind("cfi=", 0) == 0 || line.rfind("cfl=", 0) == 0) {
      files(line.substr(line.find('=') + 1));  // names a file, the function's stays
    } else if (line.rfind("fn=", 0) == 0) {
      function = functions(line.substr(3));
    } else if (line.rfind("cfn=", 0) == 0) {
      functions(line.substr(4));
    } else if (line.rfind("cob=", 0) == 0) {
      objects(line.substr(4));
    } else if (line.rfind("calls=", 0) == 0) {
      callCost = true;
    } else if (line.rfind("totals: ", 0) == 0 || line.rfind("summary: ", 0) == 0) {
      counted.total = std::atoll(line.c_str() + line.find(' ') + 1);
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
        counts[index] = read_counts(outFile);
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
