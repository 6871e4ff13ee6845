// Rows for opening, the two query functions and saving, and the peer tools
// that do the same work: parse, select every element, split its text.
#include <filesystem>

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
  const std::string copy = context.scratchFolder + "/saved.xml";
  std::filesystem::copy_file(context.document.path, copy,
                             std::filesystem::copy_options::overwrite_existing);
  const std::optional<double> fileID = context.open(copy);
  if (!fileID) return Measurement::failed("XMLopenFile failed");
  return context.timed_call(kSave, {*fileID});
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
  return bench::run_timed_python(
      kLxmlScript, {context.document.path, context.document.allElements}, context.scratchFolder);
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

const bench::AimRegistration goals({
    {"time per element of every vardex row within 2x from the smallest to the largest size",
     [](const bench::Results& results) {
       return bench::widest_spread_verdict(results, {kOpen, kWave, kString, kSave},
                                           {bench::Shape::flat, bench::Shape::deep}, 2.0);
     }},
    {"XMLopenFile + XMLWaveFmXPath on the largest flat document against xmllint --noout",
     [](const bench::Results& results) -> std::string {
       const size_t largest = results.sizes().back();
       const auto ours = results.seconds(kOpenAndWave, bench::Shape::flat, largest);
       const auto parse = results.seconds(kXmllintParse, bench::Shape::flat, largest);
       if (!ours || !parse) return "not measured";
       return bench::ratio_text(*ours / *parse, 2.5);
     }},
});

}  // namespace
