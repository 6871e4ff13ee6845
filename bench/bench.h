// The benchmark's framework: generated documents, a table of cases that other
// files add rows to, and the timing of the module's functions and of peer
// tools. A row is one case; a column is one document size. Each cell is the
// time per element.
//
// To add rows, put a file in bench/ that registers its cases at start-up:
//
//   namespace {
//   const bench::Registration rows({
//       {"XMLlistXPath", "all elements", bench::Section::module,
//        [](bench::Context& context) { ... return bench::Measurement::took(seconds); }},
//   });
//   }
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "xophost/host.h"

namespace bench {

enum class Shape { flat,
                   deep };
const char* shape_name(Shape shape);

// A generated document: `elements` elements besides the root, each selected by
// `allElements`. Flat: the root holds every element as a sibling, each with two
// attributes and three numbers as text. Deep: the root holds chains of nested
// elements, each element with an attribute, the innermost with two numbers.
struct Document {
  Shape shape;
  size_t elements;
  std::string path;
  std::string allElements;  // an XPath expression selecting every element but the root
  std::string elementName;  // the name every selected element has
};

// Writes the document of `shape` with `elements` elements into `folder`.
Document generate_document(Shape shape, size_t elements, const std::string& folder);

struct Measurement {
  enum class Status { ok,
                      skipped,
                      over_a_minute,
                      failed };
  Status status = Status::skipped;
  double seconds = 0;
  std::string note;  // why it was skipped or failed

  static Measurement took(double seconds) { return {Status::ok, seconds, {}}; }
  static Measurement skipped(std::string why) { return {Status::skipped, 0, std::move(why)}; }
  static Measurement failed(std::string why) { return {Status::failed, 0, std::move(why)}; }
};

// What a case runs against: the loaded module, one document, a folder for
// scratch files. The module starts every run with no document open and an
// empty data folder.
struct Context {
  xophost::Module& module;
  const Document& document;
  std::string scratchFolder;

  // Opens `path` (the document itself when empty) untimed; the file ID, or
  // nothing when the open fails.
  std::optional<double> open(const std::string& path = {});
  // Calls `function`, timed; a failure when it returns a non-zero code or a
  // result of -1.
  Measurement timed_call(const std::string& function, const std::vector<xophost::Value>& args);
};

// Rows come in sections, printed in this order.
enum class Section { module,
                     combined,
                     peer };

struct Case {
  std::string label;   // what is measured
  std::string detail;  // how (expression, options)
  Section section;
  std::function<Measurement(Context&)> run;
  // Derived rows are not run: they add up rows measured before them.
  std::vector<std::string> sumOf = {};
};

std::vector<Case>& cases();

struct Registration {
  explicit Registration(std::vector<Case> rows);
};

// Every measurement of one run, by row label, shape and size.
class Results {
 public:
  void record(const std::string& label, Shape shape, size_t elements, Measurement measurement);
  // Null when the row was not measured there or did not succeed.
  const Measurement* find(const std::string& label, Shape shape, size_t elements) const;
  std::optional<double> seconds(const std::string& label, Shape shape, size_t elements) const;
  std::optional<double> per_element(const std::string& label, Shape shape, size_t elements) const;
  const std::vector<size_t>& sizes() const { return sizes_; }
  void set_sizes(std::vector<size_t> sizes) { sizes_ = std::move(sizes); }

 private:
  struct Entry {
    std::string label;
    Shape shape;
    size_t elements;
    Measurement measurement;
  };
  std::vector<Entry> entries_;
  std::vector<size_t> sizes_;
};

// A goal printed below the table with its verdict.
struct Aim {
  std::string text;
  std::function<std::string(const Results&)> judge;  // "met: ..." or "MISSED: ..."
};
std::vector<Aim>& aims();
struct AimRegistration {
  explicit AimRegistration(std::vector<Aim> rows);
};

// Runs a peer program with its standard output sent to `stdoutPath` (or
// discarded when empty), stopped once it runs past `limitSeconds`. Timed from
// start to exit.
Measurement run_peer(const std::vector<std::string>& argv, const std::string& stdoutPath = {},
                     double limitSeconds = 60);
// The full path of `program` on PATH, or empty.
std::string find_program(const std::string& program);

// Runs a python script (with VARDEX_BENCH_PYTHON, else python3) that prints
// its own time in seconds, so the interpreter's start-up is not counted; its
// output goes to a file in `scratchFolder`. For peers written with lxml.
Measurement run_timed_python(const std::string& script, const std::vector<std::string>& args,
                             const std::string& scratchFolder);

// "met: 1.23x (aim at most 2.0x)", or "MISSED: ..." when `ratio` exceeds `limit`.
std::string ratio_text(double ratio, double limit);

// Of the rows `labels` on the documents `shapes`, the widest ratio of the most
// to the least time per element across the sizes, as an aim's verdict.
std::string widest_spread_verdict(const Results& results, const std::vector<std::string>& labels,
                                  const std::vector<Shape>& shapes, double limit);

}  // namespace bench
