// Rows for opening, the two query functions and saving, and the peer tools
// that do the same work: parse; parse and print every element's text; parse
// and write the document indented.
#include "bench.h"

namespace {

using bench::Argv;
using bench::Context;
using Lines = std::vector<std::string>;

// The first two are row labels, and the aims look up kWave by it. The third names the peer that
// the opening and XMLWaveFmXPath rows share.
constexpr const char* kOpen = "XMLopenFile";
constexpr const char* kWave = "XMLWaveFmXPath";
constexpr const char* kXmllintParse = "xmllint --noout";

// The quotes make the path a string literal in the host's script. Peers and floor jobs receive the
// bare path as an argument instead.
std::string all_elements(const Context& context) {
  return "\"" + context.document.allElements + "\"";
}

Argv xmllint_parse(const Context& context) { return {"xmllint", "--noout", context.document.path}; }

// Each row pairs the script lines run on the open document with a peer command and a floor job.
// The opening row returns no lines, so only opening and closing are left to time.
const bench::Registration rows({
    {kOpen, "parse into the registry, then close", [](const Context&) { return Lines{}; },
     kXmllintParse, xmllint_parse, false, false,
     [](const Context& context) { return bench::floor_job(context, "open"); }},
    {kWave, "every element: paths and tokens, default delimiter",
     [](const Context& context) {
       return Lines{"XMLWaveFmXPath(id, " + all_elements(context) + ", \"\", \"\")"};
     },
     kXmllintParse, xmllint_parse, false, false,
     [](const Context& context) {
       return bench::floor_job(context, "wave", {context.document.allElements});
     }},
    {"XMLstrFmXPath", "every element's text joined",
     [](const Context& context) {
       return Lines{"String s = XMLstrFmXPath(id, " + all_elements(context) + ", \"\", \"\")"};
     },
     "xmlstarlet sel -t -v",
     [](const Context& context) {
       // Passed as separate arguments, the path needs no quoting here, and the document comes last
       // as xmlstarlet's input file.
       return Argv{"xmlstarlet",         "sel", "-t", "-v", context.document.allElements,
                   context.document.path};
     },
     false, false,
     [](const Context& context) {
       return bench::floor_job(context, "string", {context.document.allElements});
     }},
    {"XMLSAVEFILE", "the whole document, indented, over a copy of it, read back",
     [](const Context&) { return Lines{"XMLSAVEFILE(id)"}; }, "xmllint --format --output",
     [](const Context& context) {
       // The peer and the floor write to different files in the scratch folder, so neither
       // overwrites the source document or the other's result.
       return Argv{"xmllint", "--format", "--output", context.scratchFolder + "/peer-saved.xml",
                   context.document.path};
     },
     true, false,
     [](const Context& context) {
       return bench::floor_job(context, "save", {context.scratchFolder + "/floor-saved.xml"});
     }},
});

const bench::AimRegistration goals({
    {"time per element of every row on the flat document within 1.5x across the sizes, "
     "whole processes less the start-up",
     [](const bench::Results& results) {
       // The labels are gathered when the aim is judged, not when this object is built. Rows
       // registered from other source files are then included whatever order the static objects
       // are constructed in.
       std::vector<std::string> labels;
       for (const bench::Row& row : bench::rows()) labels.push_back(row.label);
       return bench::widest_spread_verdict(results, labels, 1.5);
     }},
    {"open + XMLWaveFmXPath + close on the largest flat document against xmllint --noout",
     [](const bench::Results& results) {
       // The flag chooses what the row's time is divided by: false takes the peer, here xmllint,
       // and true in the next aim takes the floor job. The floor's limit is the tighter one, 1.15
       // against 1.5.
       return bench::largest_flat_verdict(results, kWave, false, 1.5);
     }},
    {"open + XMLWaveFmXPath + close on the largest flat document against the floor",
     [](const bench::Results& results) {
       return bench::largest_flat_verdict(results, kWave, true, 1.15);
     }},
    {"peak memory of open + XMLWaveFmXPath + close on the largest flat document against xmllint "
     "--noout's",
     [](const bench::Results& results) {
       // Memory has no such flag: largest_flat_memory_verdict compares with the peer only.
       return bench::largest_flat_memory_verdict(results, kWave, 1.15);
     }},
});

}  // namespace
