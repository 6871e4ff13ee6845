// The benchmark's framework: generated documents, a table of rows that other
// files add to, and the runs that measure them. Every row is measured as a
// user meets it: whole processes, the command-line host running a script that
// opens the document, calls one function and closes it, beside a peer tool
// doing the same work and the floor (bench/floor/floor.c), run alternately in
// rounds. A row's figures are the median and the least of its per-round
// ratios, so a slow moment of the machine weighs on both sides of a ratio.
//
// To add rows, put a file in bench/ that registers them at start-up:
//
//   namespace {
//   const bench::Registration rows({
//       {"XMLlistXPath elements", "every element: path, namespace, name",
//        [](const bench::Context& context) { return std::vector<std::string>{...}; },
//        "xmlstarlet el -v", [](const bench::Context& context) { return bench::Argv{...}; }},
//   });
//   }
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

enum class Shape { flat, deep, numbers, numbers_in_one };
const char* shape_name(Shape shape);
// The shape of that name; false for a name that is none.
bool shape_of(const std::string& name, Shape* shape);

// A generated document: `elements` elements besides the root, each selected by
// `allElements`. Flat: the root holds every element as a sibling, each with two
// attributes and three numbers as text. Deep: the root holds chains of nested
// elements, each element with an attribute, the innermost with two numbers.
// Numbers: the root holds `elements` elements of one number each, as an
// instrument's export of points does; numbers in one: one element holds
// `elements` numbers separated by spaces (there `elements` counts numbers).
struct Document {
  Shape shape;
  size_t elements;
  std::string path;
  std::string allElements;  // an XPath expression selecting every element but the root
  std::string elementName;  // the name every selected element has
};

// Writes the document of `shape` with `elements` elements into `folder`.
Document generate_document(Shape shape, size_t elements, const std::string& folder);

// The bytes of all the numbers' text in a document of numbers (either shape
// of them), without the spaces between.
size_t number_text_bytes(size_t numbers);

using Argv = std::vector<std::string>;

// What rows are built for: one document, a folder for scratch files, the
// command-line host with the module being measured, and the floor program.
struct Context {
  const Document& document;
  std::string scratchFolder;
  Argv host;          // the host program, --xop and the module; a script is added
  std::string floor;  // bench/floor's program
};

// The floor's `job` on the context's document, with the job's own arguments
// after it.
Argv floor_job(const Context& context, const std::string& job, const Argv& arguments = {});

// One run of one process.
struct Run {
  enum class Status { ok, over_the_limit, failed, skipped };
  Status status = Status::skipped;
  double seconds = 0;  // from start to exit
  long peakKiB = 0;    // the most resident memory it held
  std::string note;    // why it failed or was skipped

  bool ok() const { return status == Status::ok; }
};

// Runs `argv` with its standard output and error sent to /dev/null, stopped
// once it runs past `limitSeconds`. A non-zero exit status is a failure.
Run run_process(const Argv& argv, double limitSeconds);
// The full path of `program` on PATH, or empty.
std::string find_program(const std::string& program);

// The instructions one process ran (valgrind's callgrind): in all, inside
// libxml2's whole-document parse (xmlParseDocument and all it calls), and in
// the module's own code (its C++, wherever called from).
struct Instructions {
  long long total = 0;
  long long parse = 0;
  long long module = 0;
  std::string note;  // why it was not counted

  bool counted() const { return total > 0; }
};

// Runs each of `processes` once under callgrind, `jobs` at a time, with its
// output file in `folder`; an empty argv is left uncounted. `limitSeconds`
// holds for one process under callgrind.
std::vector<Instructions> count_instructions(const std::vector<Argv>& processes,
                                             const std::string& folder, int jobs,
                                             double limitSeconds);

struct Row {
  std::string label;   // the function the module's script calls
  std::string detail;  // what the call does
  // The module's script: command lines between the opening and the closing
  // (`id` holds the file ID, `path` the document's path), run by the
  // command-line host.
  std::function<std::vector<std::string>(const Context&)> call;
  std::string peer = {};  // the peer's label; empty for none
  std::function<Argv(const Context&)> peerArgv = {};
  bool onCopy = false;  // the script opens a copy of the document, which it may change
  // The row's lines read the file themselves (`path` in the script holds its
  // path): the script neither opens nor closes it.
  bool streams = false;
  // The same job done by the floor (bench/floor); none for a row without one.
  std::function<Argv(const Context&)> floorArgv = {};
};

std::vector<Row>& rows();

struct Registration {
  explicit Registration(std::vector<Row> rows);
};

// The runs of one row on one document, round by round.
struct Rounds {
  std::vector<Run> module, peer, floor;

  // Per-round ratios of the module's time (or peak memory) to the other's,
  // over the rounds both succeeded in.
  std::vector<double> time_ratios(const std::vector<Run>& other) const;
  std::vector<double> memory_ratios(const std::vector<Run>& other) const;
};

// The middle value (the mean of the two middle ones for an even count) and the
// least; nothing for no values.
std::optional<double> median(std::vector<double> values);
std::optional<double> least(const std::vector<double>& values);
// The median time and the most memory of the runs that succeeded.
std::optional<double> median_seconds(const std::vector<Run>& runs);
long most_memory(const std::vector<Run>& runs);

// Every row's rounds of one run of the benchmark, by row label, shape and size,
// and the start-up of each program (a process that does nothing).
class Results {
 public:
  void record(const std::string& label, Shape shape, size_t elements, Rounds rounds);
  const Rounds* find(const std::string& label, Shape shape, size_t elements) const;
  const std::vector<size_t>& sizes() const { return sizes_; }
  void set_sizes(std::vector<size_t> sizes) { sizes_ = std::move(sizes); }
  // The median time of a process that starts the host and the module and ends.
  double startSeconds = 0;

 private:
  struct Entry {
    std::string label;
    Shape shape;
    size_t elements;
    Rounds rounds;
  };
  std::vector<Entry> entries_;
  std::vector<size_t> sizes_;
};

// A goal printed below the tables with its verdict.
struct Aim {
  std::string text;
  std::function<std::string(const Results&)> judge;  // "met: ..." or "MISSED: ..."
};
std::vector<Aim>& aims();
struct AimRegistration {
  explicit AimRegistration(std::vector<Aim> rows);
};

// "met: 1.23x (aim at most 1.5x)", or "MISSED: ..." when `ratio` exceeds `limit`.
std::string ratio_text(double ratio, double limit);

// The verdict on the median per-round ratio of `label` against its peer (or
// the floor) on the largest flat document.
std::string largest_flat_verdict(const Results& results, const std::string& label,
                                 bool againstFloor, double limit);

// The verdict on the median per-round ratio of the peak memory of `label` to
// its peer's on the largest flat document.
std::string largest_flat_memory_verdict(const Results& results, const std::string& label,
                                        double limit);

// Of the rows `labels` on the document of `shape`, the widest ratio of the
// most to the least time per element across the sizes, start-up taken off.
std::string widest_spread_verdict(const Results& results, const std::vector<std::string>& labels,
                                  double limit, Shape shape = Shape::flat);

}  // namespace bench
