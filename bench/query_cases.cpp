// Rows for opening, the two query functions and saving, and the peer tools
// that do the same work: parse, select every element, split its text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench.h"

namespace {

using bench::Context;
using bench::Measurement;
using bench::Section;

constexpr const char* kOpen = "XMLopenFile";
constexpr const char* kWave = "XMLWaveFmXPath";
constexpr const char* kString = "XMLstrFmXPath";
constexpr const char* kSave = "XMLSAVEFILE";
constexpr const char* kOpenAndWave = "XMLopenFile + XMLWaveFmXPath";
constexpr const char* kXmllintParse = "xmllint --noout";
constexpr const char* kLxml = "lxml parse + xpath + split";

Measurement after_open(Context& context, const std::string& function,
                       const std::vector<xophost::Value>& rest) {
  if (!context.has_function(function)) return Measurement::skipped(function + " not built yet");
  const std::optional<double> fileID = context.open();
  if (!fileID) return Measurement::failed("XMLopenFile failed");
  std::vector<xophost::Value> args = {*fileID};
  args.insert(args.end(), rest.begin(), rest.end());
  return context.timed_call(function, args);
}

Measurement wave_from_all(Context& context) {
  Measurement measurement =
      after_open(context, kWave, {context.document.allElements, std::string(), std::string()});
  if (measurement.status != Measurement::Status::ok) return measurement;
  const xophost::Wave* paths = xophost::find_wave("W_xmlcontentnodes");
  const xophost::Wave* tokens = xophost::find_wave("M_xmlcontent");
  const auto elements = static_cast<CountInt>(context.document.elements);
  if (paths == nullptr || tokens == nullptr || paths->dimensions()[0] != elements ||
      tokens->dimensions()[1] != elements) {
    return Measurement::failed("the waves do not hold every element");
  }
  return measurement;
}

Measurement save_copy(Context& context) {
  if (!context.has_function(kSave)) return Measurement::skipped("XMLSAVEFILE not built yet");
  const std::string copy = context.scratchFolder + "/saved.xml";
  std::filesystem::copy_file(context.document.path, copy,
                             std::filesystem::copy_options::overwrite_existing);
  const std::optional<double> fileID = context.open(copy);
  if (!fileID) return Measurement::failed("XMLopenFile failed");
  return context.timed_call(kSave, {*fileID});
}

std::string python() {
  const char* chosen = std::getenv("VARDEX_BENCH_PYTHON");
  return chosen != nullptr && *chosen != '\0' ? chosen : "python3";
}

// lxml reports its own time, so the interpreter's start-up is not counted.
constexpr const char* kLxmlScript = R"(
import sys, time
from lxml import etree
start = time.perf_counter()
tree = etree.parse(sys.argv[1])
tokens = 0
for node in tree.xpath(sys.argv[2]):
    tokens += len("".join(node.itertext()).split())
print(time.perf_counter() - start)
)";

Measurement lxml(Context& context) {
  const std::string out = context.scratchFolder + "/lxml.out";
  Measurement run = bench::run_peer(
      {python(), "-c", kLxmlScript, context.document.path, context.document.allElements}, out);
  if (run.status != Measurement::Status::ok) {
    if (run.status == Measurement::Status::failed) run.note += " (is python3-lxml installed?)";
    return run;
  }
  std::ifstream reported(out);
  double seconds = 0;
  if (!(reported >> seconds)) return Measurement::failed("lxml printed no time");
  return Measurement::took(seconds);
}

const bench::Registration rows({
    {kOpen, "parse into the registry", Section::module,
     [](Context& context) { return context.timed_call(kOpen, {context.document.path}); }},
    {kWave, "every element: paths and tokens, default delimiter", Section::module, wave_from_all},
    {kString, "every element's text joined", Section::module,
     [](Context& context) {
       return after_open(context, kString,
                         {context.document.allElements, std::string(), std::string()});
     }},
    {kSave, "the whole document, indented, to a copy", Section::module, save_copy},
    {kOpenAndWave, "", Section::combined, nullptr, {kOpen, kWave}},
    {kXmllintParse, "", Section::peer,
     [](Context& context) { return bench::run_peer({"xmllint", "--noout", context.document.path}); }},
    {"xmllint --xpath", "every element serialised to /dev/null", Section::peer,
     [](Context& context) {
       return bench::run_peer(
           {"xmllint", "--xpath", context.document.allElements, context.document.path});
     }},
    {"xmlstarlet sel -t -v", "every element's text to /dev/null", Section::peer,
     [](Context& context) {
       return bench::run_peer({"xmlstarlet", "sel", "-t", "-v", context.document.allElements,
                               context.document.path});
     }},
    {kLxml, "timed inside python, start-up not counted", Section::peer, lxml},
});

std::string ratio_text(double ratio, double limit) {
  char text[96];
  std::snprintf(text, sizeof text, "%s: %.2fx (aim at most %.1fx)",
                ratio <= limit ? "met" : "MISSED", ratio, limit);
  return text;
}

const bench::AimRegistration goals({
    {"time per element of every vardex row within 2x from the smallest to the largest size",
     [](const bench::Results& results) {
       double worst = 0;
       std::string worstRow = "none measured";
       for (const bench::Shape shape : {bench::Shape::flat, bench::Shape::deep}) {
         for (const char* label : {kOpen, kWave, kString, kSave}) {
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
             worstRow = std::string(label) + " (" + bench::shape_name(shape) + ")";
           }
         }
       }
       return ratio_text(worst, 2.0) + ", widest spread: " + worstRow;
     }},
    {"XMLopenFile + XMLWaveFmXPath on the largest flat document against xmllint --noout",
     [](const bench::Results& results) -> std::string {
       const size_t largest = results.sizes().back();
       const auto ours = results.seconds(kOpenAndWave, bench::Shape::flat, largest);
       const auto parse = results.seconds(kXmllintParse, bench::Shape::flat, largest);
       if (!ours || !parse) return "not measured";
       return ratio_text(*ours / *parse, 2.5);
     }},
});

}  // namespace
