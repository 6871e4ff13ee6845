// vardex_bench: every row a whole process (the command-line host opening a
// generated document, calling one function and closing it), run in rounds
// alternately with its peer tool and the floor; prints the median and the
// least per-round ratio of time and of peak memory, and the time per element
// across the sizes.
//
//   vardex_bench [--sizes 10000,100000,1000000] [--shapes flat,deep,numbers,numbers-in-one]
//                [--rounds 5]
//                [--cpus 13,14] [--work DIR] [--only LABEL]... [--no-peers] [--limit SECONDS]
//                [--host PATH] [--xop PATH] [--floor PATH]
//   (--host, --xop and --floor default to the programs this build made)
//
// With a baseline (another build's host and module), every row is instead
// run by this build and by the baseline alternately, and so are the floor and
// the parse alone (a program given with its arguments, the document added):
//
//   vardex_bench --baseline-host PATH --baseline-xop PATH [--baseline-floor PATH]
//                [--parse "PROGRAM ARG..." --baseline-parse "PROGRAM ARG..."]
//                [--callgrind [--jobs N]] [other options]
//
// --callgrind counts each process's instructions once under valgrind's
// callgrind (N at a time) instead of timing rounds; --limit then holds for a
// process under callgrind.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "bench.h"

namespace {

// The parsed command line, with the defaults of a plain run. The baseline paths and the two parse
// commands are read only when comparing() holds, which is also what sends main to compare instead
// of the peer tables.
struct Options {
  // Sorted ascending by parse_options, whatever order they were given in.
  std::vector<size_t> sizes = {10000, 100000, 1000000};
  std::vector<bench::Shape> shapes = {bench::Shape::flat, bench::Shape::deep};
  int rounds = 5;
  std::string cpus;
  std::string work;
  std::string host = VARDEX_HOST_PATH;
  std::string xop = VARDEX_MODULE_PATH;
  std::string floor = VARDEX_FLOOR_PATH;
  // Exact row labels; empty selects every row.
  std::vector<std::string> only;
  bool peers = true;
  // Holds for each process separately, not for the whole benchmark.
  double limitSeconds = 120;
  std::string baselineHost;
  std::string baselineXop;
  std::string baselineFloor;
  bench::Argv parse;
  bench::Argv baselineParse;
  bool callgrind = false;
  int jobs = 1;

  bool comparing() const { return !baselineHost.empty(); }
};

// Empty parts are dropped, so "10,,20," gives {"10", "20"} and an empty text gives no parts at
// all.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// The options whose value is kept as given.
const std::map<std::string, std::string Options::*> kTextOptions = {
    {"--cpus", &Options::cpus},
    {"--work", &Options::work},
    {"--host", &Options::host},
    {"--xop", &Options::xop},
    {"--floor", &Options::floor},
    {"--baseline-host", &Options::baselineHost},
    {"--baseline-xop", &Options::baselineXop},
    {"--baseline-floor", &Options::baselineFloor},
};

// Reports bad input by throwing; the number conversions throw as well, and main catches both kinds
// as std::exception and exits with 2. Checks that involve two options wait until the loop is done,
// so the options may come in any order.
Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the following argument and advances the loop's own index, so the value is not read as
    // an option on the next pass. Call it exactly once per option.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--sizes") {
      // A given list replaces the default one, and a repeated option replaces the earlier list;
      // --only, in contrast, adds up.
      options.sizes.clear();
      for (const std::string& size : split(value(), ',')) options.sizes.push_back(std::stoul(size));
    } else if (arg == "--shapes") {
      options.shapes.clear();
      for (const std::string& name : split(value(), ',')) {
        bench::Shape shape;
        if (!bench::shape_of(name, &shape)) throw std::invalid_argument("shape " + name);
        options.shapes.push_back(shape);
      }
    } else if (arg == "--rounds") {
      // At least one round, so 0 or a negative number still measures once.
      options.rounds = std::max(1, std::stoi(value()));
    } else if (const auto text = kTextOptions.find(arg); text != kTextOptions.end()) {
      // The table maps the option to a member pointer, so a new plain text option needs just a
      // field and a table entry.
      options.*(text->second) = value();
    } else if (arg == "--only") {
      options.only.push_back(value());
    } else if (arg == "--no-peers") {
      options.peers = false;
    } else if (arg == "--limit") {
      options.limitSeconds = std::stod(value());
    } else if (arg == "--parse") {
      // Split at spaces with no quoting, so an argument that itself contains a space cannot be
      // passed this way.
      options.parse = split(value(), ' ');
    } else if (arg == "--baseline-parse") {
      options.baselineParse = split(value(), ' ');
    } else if (arg == "--callgrind") {
      options.callgrind = true;
    } else if (arg == "--jobs") {
      options.jobs = std::max(1, std::stoi(value()));
    } else {
      throw std::invalid_argument("unknown option " + arg);
    }
  }
  if (options.sizes.empty()) throw std::invalid_argument("--sizes names no size");
  // True when exactly one of the two is given: a host without a module makes both sides true, a
  // module without a host makes both false.
  if (options.comparing() == options.baselineXop.empty()) {
    throw std::invalid_argument("--baseline-host and --baseline-xop go together");
  }
  if (options.parse.empty() != options.baselineParse.empty()) {
    throw std::invalid_argument("--parse and --baseline-parse go together");
  }
  if (options.callgrind && !options.comparing()) {
    throw std::invalid_argument("--callgrind needs a baseline");
  }
  // The scale table's columns and Results::set_sizes both get the sizes from small to large.
  std::sort(options.sizes.begin(), options.sizes.end());
  return options;
}

// Pins this process, and so every process it starts, to the CPUs `list` names.
void pin_to(const std::string& list) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const std::string& cpu : split(list, ',')) CPU_SET(std::stoi(cpu), &set);
  // Pid 0 means the calling thread. main calls this before any other thread or process exists, and
  // those started later inherit the mask.
  if (sched_setaffinity(0, sizeof set, &set) != 0)
    throw std::runtime_error("cannot pin to " + list);
}

bool wanted(const Options& options, const bench::Row& row) {
  if (options.only.empty()) return true;
  return std::find(options.only.begin(), options.only.end(), row.label) != options.only.end();
}

// The script of a row: open (the document or a copy of it), the row's lines,
// close; a row that streams the file has its lines alone.
std::string write_script(const bench::Row& row, const bench::Context& context, size_t index) {
  std::string opened = context.document.path;
  // The copy has one name per scratch folder, hence the overwriting. It is made once per script,
  // so all rounds of the row open the same copy.
  if (row.onCopy) {
    opened = context.scratchFolder + "/copy.xml";
    std::filesystem::copy_file(context.document.path, opened,
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::string path = context.scratchFolder + "/row" + std::to_string(index) + ".txt";
  std::ofstream script(path, std::ios::binary | std::ios::trunc);
  // The path is declared for streaming rows too, so their lines can refer to it even though no
  // document is opened.
  script << "String path = \"" << opened << "\"\n";
  if (!row.streams) script << "Variable id = XMLopenFile(path)\n";
  for (const std::string& line : row.call(context)) script << line << "\n";
  if (!row.streams) script << "XMLcloseFile(id, 0)\n";
  // The stream is closed as the function returns, so the script is complete on disk before a
  // process reads it.
  return path;
}

// Runs the three processes of each round, their order turned round every
// other round so neither side always follows the other.
bench::Rounds measure(const Options& options, const bench::Argv& module, const bench::Argv& peer,
                      const bench::Argv& floor) {
  bench::Rounds rounds;
  const auto run = [&](const bench::Argv& argv, std::vector<bench::Run>& into) {
    // A side without a command still gets an entry for the round, with nothing started. This keeps
    // the three vectors equally long, and the ratios pair them by index.
    into.push_back(argv.empty() ? bench::Run{} : bench::run_process(argv, options.limitSeconds));
  };
  for (int round = 0; round < options.rounds; ++round) {
    // With 5 rounds the module goes first in rounds 0, 2 and 4 and last in 1 and 3, which spreads
    // the effects of warm caches and a drifting load over both sides.
    if (round % 2 == 0) {
      run(module, rounds.module);
      run(peer, rounds.peer);
      run(floor, rounds.floor);
    } else {
      run(floor, rounds.floor);
      run(peer, rounds.peer);
      run(module, rounds.module);
    }
  }
  return rounds;
}

// Moves trailing zeros into a power of ten: 4000000 becomes "4x10^6", 100000 becomes "10^5", and
// 25 or 0, with no zero to move, stays as it is.
std::string size_name(size_t size) {
  size_t power = 0;
  size_t rest = size;
  while (rest >= 10 && rest % 10 == 0) {
    rest /= 10;
    ++power;
  }
  if (power == 0) return std::to_string(size);
  if (rest == 1) return "10^" + std::to_string(power);
  return std::to_string(rest) + "x10^" + std::to_string(power);
}

// Generates each document of the run in turn, hands it to `measure`, then
// removes it and the scratch files.
void for_each_document(const Options& options, const std::string& work,
                       const std::function<void(const bench::Document&)>& measure) {
  for (const bench::Shape shape : options.shapes) {
    for (const size_t size : options.sizes) {
      std::cerr << "generating " << bench::shape_name(shape) << " " << size_name(size) << "\n";
      // One document exists at a time, so the disk has to hold just the largest one rather than
      // the sum of all sizes and shapes.
      const bench::Document document = bench::generate_document(shape, size, work);
      measure(document);
      std::filesystem::remove(document.path);
      // Empties the scratch folder but keeps the folder itself, which main creates once. Anything
      // needed there for the next document has to be written again, as pairs_of does.
      for (const auto& entry : std::filesystem::directory_iterator(work + "/scratch")) {
        std::filesystem::remove_all(entry.path());
      }
    }
  }
}

// These labels are also lookup keys: pairs_of records under them and pair_labels asks for them
// again, so both use the same constants.
constexpr const char* kStartLabel = "start-up (empty script)";
constexpr const char* kFloorLabel = "the floor";
constexpr const char* kParseLabel = "parse alone";

// The same work done by this build and by the baseline.
struct Pair {
  std::string label;
  // Complete command lines, ready for run_process or for count_instructions.
  bench::Argv ours, baseline;
};

// The labels of the pairs, in the order they are run and shown.
std::vector<std::string> pair_labels(const Options& options) {
  // Follows the same conditions and order as pairs_of. A label missing here would be measured but
  // not shown in the timing tables; one without a recorded result is skipped by the table.
  std::vector<std::string> labels = {kStartLabel};
  for (const bench::Row& row : bench::rows()) {
    if (wanted(options, row)) labels.push_back(row.label);
  }
  if (!options.baselineFloor.empty()) labels.push_back(kFloorLabel);
  if (!options.parse.empty()) labels.push_back(kParseLabel);
  return labels;
}

// The pairs of one document: the start-up, every wanted row, the floor and
// the parse alone. Each side has its own scripts and scratch files, so the
// two may run at once.
std::vector<Pair> pairs_of(const Options& options, const bench::Document& document,
                           const std::string& scratch) {
  // The two contexts differ in scratch folder, host command and floor but share the document,
  // which both sides open at the same path unless a row asks for a copy.
  const bench::Context ours{
      document, scratch + "/ours", {options.host, "--xop", options.xop}, options.floor};
  const bench::Context baseline{document,
                                scratch + "/baseline",
                                {options.baselineHost, "--xop", options.baselineXop},
                                options.baselineFloor};
  // Made anew for each document, because for_each_document clears the scratch folder after each
  // one.
  std::filesystem::create_directories(ours.scratchFolder);
  std::filesystem::create_directories(baseline.scratchFolder);
  const std::string empty = scratch + "/empty.txt";
  // Opening and at once closing the stream leaves an empty script, so the host starts, loads the
  // module and has nothing to run.
  std::ofstream{empty};
  std::vector<Pair> pairs = {{kStartLabel,
                              {options.host, "--xop", options.xop, empty},
                              {options.baselineHost, "--xop", options.baselineXop, empty}}};
  // The index counts unwanted rows too, so a row's script keeps its name when --only leaves others
  // out.
  for (size_t index = 0; index < bench::rows().size(); ++index) {
    const bench::Row& row = bench::rows()[index];
    if (!wanted(options, row)) continue;
    pairs.push_back(
        {row.label,
         {options.host, "--xop", options.xop, write_script(row, ours, index)},
         {options.baselineHost, "--xop", options.baselineXop, write_script(row, baseline, index)}});
  }
  // The floor has a default path on this build's side, so the baseline's floor decides whether
  // there is something to compare.
  if (!options.baselineFloor.empty()) {
    pairs.push_back({kFloorLabel, bench::floor_job(ours, "wave", {document.allElements}),
                     bench::floor_job(baseline, "wave", {document.allElements})});
  }
  if (!options.parse.empty()) {
    Pair parse{kParseLabel, options.parse, options.baselineParse};
    // The document goes last, after the arguments given on the command line; the options
    // themselves stay unchanged for the next document.
    parse.ours.push_back(document.path);
    parse.baseline.push_back(document.path);
    pairs.push_back(parse);
  }
  return pairs;
}

std::string joined(const bench::Argv& argv) {
  std::string text;
  for (const std::string& arg : argv) text += (text.empty() ? "" : " ") + arg;
  return text;
}

// No value, as when no round had both sides succeed, shows as "-"; 1.234 shows as "1.23x".
std::string ratio_cell(const std::optional<double>& ratio) {
  if (!ratio) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", *ratio);
  return text;
}

std::string seconds_cell(const std::vector<bench::Run>& runs) {
  const std::optional<double> seconds = bench::median_seconds(runs);
  if (!seconds) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", *seconds);
  return text;
}

// Takes the highest peak of the successful runs, not a median, and turns KiB into whole MiB: 51200
// shows as "50".
std::string memory_cell(const std::vector<bench::Run>& runs) {
  const long kib = bench::most_memory(runs);
  if (kib == 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(kib) / 1024);
  return text;
}

// Why a row's runs did not all succeed, once per row.
std::string first_note(const bench::Rounds& rounds) {
  // The module's notes come before the peer's and the floor's, so a failing module is not hidden
  // behind a peer that is not installed. Failed runs that carry no note are passed over.
  for (const std::vector<bench::Run>* runs : {&rounds.module, &rounds.peer, &rounds.floor}) {
    for (const bench::Run& run : *runs) {
      if (!run.ok() && !run.note.empty()) return run.note;
    }
  }
  return {};
}

// Prints one line per wanted row that has a result for this shape and size. Ratios are formed
// round by round and then reduced, so a median ratio can differ from the quotient of the two
// median times in the same line.
void print_document_table(const Options& options, const bench::Results& results, bench::Shape shape,
                          size_t size) {
  std::printf("\n%s document, %s elements (%d rounds)\n", bench::shape_name(shape),
              size_name(size).c_str(), options.rounds);
  std::printf(
      "| row | peer | vs peer, median | least | vs floor, median | least | s | peer s | floor s "
      "| MiB | peer MiB | floor MiB | memory vs peer | memory vs floor |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const bench::Row& row : bench::rows()) {
    if (!wanted(options, row)) continue;
    const bench::Rounds* rounds = results.find(row.label, shape, size);
    if (rounds == nullptr) continue;
    const std::vector<double> peerTimes = rounds->time_ratios(rounds->peer);
    const std::vector<double> floorTimes = rounds->time_ratios(rounds->floor);
    std::printf(
        "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
        row.label.c_str(), row.peer.empty() ? "-" : row.peer.c_str(),
        ratio_cell(bench::median(peerTimes)).c_str(), ratio_cell(bench::least(peerTimes)).c_str(),
        ratio_cell(bench::median(floorTimes)).c_str(), ratio_cell(bench::least(floorTimes)).c_str(),
        seconds_cell(rounds->module).c_str(), seconds_cell(rounds->peer).c_str(),
        seconds_cell(rounds->floor).c_str(), memory_cell(rounds->module).c_str(),
        memory_cell(rounds->peer).c_str(), memory_cell(rounds->floor).c_str(),
        ratio_cell(bench::median(rounds->memory_ratios(rounds->peer))).c_str(),
        ratio_cell(bench::median(rounds->memory_ratios(rounds->floor))).c_str());
  }
  // A second pass, so the notes stand below the finished table and do not break up its lines.
  for (const bench::Row& row : bench::rows()) {
    if (!wanted(options, row)) continue;
    if (const bench::Rounds* rounds = results.find(row.label, shape, size)) {
      const std::string note = first_note(*rounds);
      if (!note.empty()) std::printf("  %s: %s\n", row.label.c_str(), note.c_str());
    }
  }
}

// The module's time per element at every size, the start-up of the host and
// the module taken off.
void print_scale_table(const Options& options, const bench::Results& results, bench::Shape shape) {
  std::printf("\n%s document: ns per element, whole process less its start-up (%.3f s)\n",
              bench::shape_name(shape), results.startSeconds);
  std::printf("| row |");
  for (const size_t size : options.sizes) std::printf(" %s |", size_name(size).c_str());
  std::printf(" spread |\n|---|");
  for (size_t i = 0; i <= options.sizes.size(); ++i) std::printf("---|");
  std::printf("\n");
  for (const bench::Row& row : bench::rows()) {
    if (!wanted(options, row)) continue;
    std::printf("| %s |", row.label.c_str());
    // 0 stands for "no size seen yet" in both.
    double lowest = 0, highest = 0;
    for (const size_t size : options.sizes) {
      const bench::Rounds* rounds = results.find(row.label, shape, size);
      const std::optional<double> seconds =
          rounds ? bench::median_seconds(rounds->module) : std::nullopt;
      if (!seconds) {
        std::printf(" - |");
        continue;
      }
      // For example, a median of 1.2 s with a start-up of 0.2 s on 10^6 elements gives 1.0 s * 1e9
      // / 10^6 = 1000 ns per element.
      const double each = (*seconds - results.startSeconds) * 1e9 / static_cast<double>(size);
      std::printf(" %.0f |", each);
      lowest = lowest == 0 ? each : std::min(lowest, each);
      highest = std::max(highest, each);
    }
    // The spread is the slowest size over the fastest: 800 and 1200 ns give "1.50x", and a time
    // proportional to the size stays near 1. When no size succeeded, or a time fell below the
    // start-up, there is no meaningful quotient and "-" is shown.
    std::printf(" %s |\n", lowest > 0 ? ratio_cell(highest / lowest).c_str() : "-");
  }
}

std::string machine() {
  std::string model = "unknown CPU";
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      // Skips the colon and the space after it. The first processor's entry is enough, so the loop
      // ends there.
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  // The zeros are what gets printed if the load cannot be read.
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  char text[256];
  std::snprintf(text, sizeof text, "%ld processors (nproc), %s; load average %.2f %.2f %.2f",
                sysconf(_SC_NPROCESSORS_ONLN), model.c_str(), load[0], load[1], load[2]);
  return text;
}

// The instructions of one pair on one document.
struct Counted {
  std::string label;
  bench::Shape shape;
  size_t size;
  // Each holds either counts or a note on why there are none.
  bench::Instructions ours, baseline;
};

// Also used for differences, so the number may be negative: -500000 shows as "-0.5".
std::string millions_cell(long long instructions) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(instructions) / 1e6);
  return text;
}

// Here the module slot of a Rounds holds this build and the peer slot the baseline, as compare
// passes them to measure. The peer ratios are therefore this build over the baseline, and below 1
// means this build is faster.
void print_comparison_table(const Options& options, const bench::Results& results,
                            bench::Shape shape, size_t size) {
  std::printf("\n%s document, %s elements (%d rounds): this build against the baseline\n",
              bench::shape_name(shape), size_name(size).c_str(), options.rounds);
  std::printf(
      "| row | vs baseline, median | least | s | baseline s | difference s | MiB | "
      "baseline MiB |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const std::string& label : pair_labels(options)) {
    const bench::Rounds* rounds = results.find(label, shape, size);
    if (rounds == nullptr) continue;
    const std::vector<double> times = rounds->time_ratios(rounds->peer);
    const std::optional<double> ours = bench::median_seconds(rounds->module);
    const std::optional<double> theirs = bench::median_seconds(rounds->peer);
    char difference[32] = "-";
    // The sign is always printed: 0.950 s against 1.000 s gives "-0.050". Without a successful run
    // on both sides the "-" stays.
    if (ours && theirs) std::snprintf(difference, sizeof difference, "%+.3f", *ours - *theirs);
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", label.c_str(),
                ratio_cell(bench::median(times)).c_str(), ratio_cell(bench::least(times)).c_str(),
                seconds_cell(rounds->module).c_str(), seconds_cell(rounds->peer).c_str(),
                difference, memory_cell(rounds->module).c_str(), memory_cell(rounds->peer).c_str());
    const std::string note = first_note(*rounds);
    if (!note.empty()) std::printf("  %s: %s\n", label.c_str(), note.c_str());
  }
}

void print_instruction_table(const std::vector<Counted>& counted, bench::Shape shape, size_t size) {
  std::printf(
      "\n%s document, %s elements: instructions (callgrind), millions; the parse is "
      "xmlParseDocument and all it calls, the module's code its own C++\n",
      bench::shape_name(shape), size_name(size).c_str());
  std::printf(
      "| row | vs baseline | M | baseline M | parse vs baseline | module's code M | difference M "
      "| of it the parse | the module's code | the rest |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  const auto ratio = [](long long ours, long long theirs) {
    // A baseline count of 0, such as the parse in a start-up process that opens no document, has
    // no ratio.
    return theirs > 0 ? ratio_cell(static_cast<double>(ours) / static_cast<double>(theirs))
                      : std::string("-");
  };
  for (const Counted& entry : counted) {
    if (entry.shape != shape || entry.size != size) continue;
    const bench::Instructions& ours = entry.ours;
    const bench::Instructions& theirs = entry.baseline;
    // One side without counts makes every comparison in the line meaningless, so the notes of both
    // sides take its place.
    if (!ours.counted() || !theirs.counted()) {
      std::printf("| %s | not counted: %s%s |\n", entry.label.c_str(), ours.note.c_str(),
                  theirs.note.c_str());
      continue;
    }
    // The total difference is split into the parse, the module's code and whatever is left: with
    // 10 million in all, 6 in the parse and 3 in the module's code, the rest is 1.
    const long long total = ours.total - theirs.total;
    const long long parse = ours.parse - theirs.parse;
    const long long module = ours.module - theirs.module;
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", entry.label.c_str(),
                ratio(ours.total, theirs.total).c_str(), millions_cell(ours.total).c_str(),
                millions_cell(theirs.total).c_str(), ratio(ours.parse, theirs.parse).c_str(),
                millions_cell(ours.module).c_str(), millions_cell(total).c_str(),
                millions_cell(parse).c_str(), millions_cell(module).c_str(),
                millions_cell(total - parse - module).c_str());
  }
}

// Every pair on every document: timed in alternating rounds, or counted once
// under callgrind.
void compare(const Options& options, const std::string& work) {
  // Just one of the two is filled, depending on --callgrind. The tables are printed from it after
  // the last document, when the documents themselves are gone.
  bench::Results results;
  std::vector<Counted> counted;
  for_each_document(options, work, [&](const bench::Document& document) {
    const std::vector<Pair> pairs = pairs_of(options, document, work + "/scratch");
    if (options.callgrind) {
      std::vector<bench::Argv> processes;
      // The two sides are laid out alternately, so pair i has its counts at 2i and 2i + 1.
      // count_instructions returns them in this order even when its workers finish in another.
      for (const Pair& pair : pairs) {
        processes.push_back(pair.ours);
        processes.push_back(pair.baseline);
      }
      const std::vector<bench::Instructions> counts = bench::count_instructions(
          processes, work + "/scratch", options.jobs, options.limitSeconds);
      for (size_t i = 0; i < pairs.size(); ++i) {
        counted.push_back(
            {pairs[i].label, document.shape, document.elements, counts[2 * i], counts[2 * i + 1]});
      }
      // Leaves the lambda only, so the next document follows.
      return;
    }
    for (const Pair& pair : pairs) {
      std::cerr << "  " << pair.label << "\n";
      results.record(pair.label, document.shape, document.elements,
                     measure(options, pair.ours, pair.baseline, {}));
    }
  });
  std::printf("This build: %s --xop %s; the baseline: %s --xop %s\n", options.host.c_str(),
              options.xop.c_str(), options.baselineHost.c_str(), options.baselineXop.c_str());
  if (!options.baselineFloor.empty()) {
    std::printf("  %s: %s against %s\n", kFloorLabel, options.floor.c_str(),
                options.baselineFloor.c_str());
  }
  if (!options.parse.empty()) {
    std::printf("  %s: %s against %s\n", kParseLabel, joined(options.parse).c_str(),
                joined(options.baselineParse).c_str());
  }
  for (const bench::Shape shape : options.shapes) {
    for (const size_t size : options.sizes) {
      if (options.callgrind) {
        print_instruction_table(counted, shape, size);
      } else {
        print_comparison_table(options, results, shape, size);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parse_options(argc, argv);
    if (!options.cpus.empty()) pin_to(options.cpus);
  } catch (const std::exception& error) {
    // Messages and progress go to stderr, so stdout holds nothing but the report and can be
    // redirected to a file.
    std::cerr << "vardex_bench: " << error.what() << "\n";
    return 2;
  }
  std::string work = options.work;
  // A temporary folder is made here and removed at the end; a folder given with --work is kept,
  // though its documents and scratch files are still deleted after use.
  if (work.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardex-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so afterwards `pattern` is the name of the
    // new folder.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    work = pattern;
  }
  std::filesystem::create_directories(work + "/scratch");
  std::printf("Machine at the start: %s\n", machine().c_str());
  if (!options.cpus.empty()) std::printf("Pinned to CPUs %s\n", options.cpus.c_str());
  // Comparing has its own tables and ends here; the peers, the scale tables and the aims belong to
  // the plain run below.
  if (options.comparing()) {
    compare(options, work);
    if (options.work.empty()) std::filesystem::remove_all(work);
    std::printf("Machine at the end: %s\n", machine().c_str());
    return 0;
  }

  bench::Results results;
  results.set_sizes(options.sizes);
  {
    const std::string empty = work + "/scratch/empty.txt";
    std::ofstream{empty};
    std::vector<double> starts;
    // Twice the number of rounds, 10 by default, because this one median is subtracted from every
    // time in the scale tables and an error in it would shift them all.
    for (int i = 0; i < 2 * options.rounds; ++i) {
      const bench::Run run =
          bench::run_process({options.host, "--xop", options.xop, empty}, options.limitSeconds);
      if (run.ok()) starts.push_back(run.seconds);
    }
    // If no start succeeded, 0 is used and the scale tables show whole-process times.
    results.startSeconds = bench::median(starts).value_or(0);
  }

  for_each_document(options, work, [&](const bench::Document& document) {
    const bench::Context context{
        document, work + "/scratch", {options.host, "--xop", options.xop}, options.floor};
    for (size_t index = 0; index < bench::rows().size(); ++index) {
      const bench::Row& row = bench::rows()[index];
      if (!wanted(options, row)) continue;
      std::cerr << "  " << row.label << "\n";
      // The script is written once and reused by every round of this row.
      const bench::Argv module = {options.host, "--xop", options.xop,
                                  write_script(row, context, index)};
      // An empty command, from --no-peers or from a row without a peer, makes measure record
      // placeholders, so the peer columns show "-" while the other columns are still filled.
      const bench::Argv peer =
          options.peers && row.peerArgv ? row.peerArgv(context) : bench::Argv{};
      const bench::Argv floor = row.floorArgv ? row.floorArgv(context) : bench::Argv{};
      results.record(row.label, document.shape, document.elements,
                     measure(options, module, peer, floor));
    }
  });
  // The report below needs only what is in `results`, so the files can go first.
  if (options.work.empty()) std::filesystem::remove_all(work);

  std::printf("Machine at the end: %s\n", machine().c_str());
  std::printf(
      "Ratios are the module's whole process (open, call, close) against the peer's or the "
      "floor's, round by round; s is the median time, MiB the most resident memory.\n");
  // All tables of single documents come first, then one scale table per shape, which needs the
  // results of every size.
  for (const bench::Shape shape : options.shapes) {
    for (const size_t size : options.sizes) print_document_table(options, results, shape, size);
  }
  for (const bench::Shape shape : options.shapes) print_scale_table(options, results, shape);
  for (const bench::Row& row : bench::rows()) {
    if (wanted(options, row) && !row.detail.empty()) {
      std::printf("  %s: %s%s%s\n", row.label.c_str(), row.detail.c_str(),
                  row.peer.empty() ? "" : "; peer ", row.peer.c_str());
    }
  }
  if (!bench::aims().empty()) std::printf("\nAims\n");
  // Judged last, once every size and shape has been recorded. All registered aims are shown,
  // including those about rows that --only left out.
  for (const bench::Aim& aim : bench::aims()) {
    std::printf("- %s: %s\n", aim.text.c_str(), aim.judge(results).c_str());
  }
  return 0;
}
