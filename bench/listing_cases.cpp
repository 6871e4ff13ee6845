// Rows for the three listings, and the peer that lists the same from the same
// file: every element's path with its attributes and values (xmlstarlet el
// streams the file and builds no tree).
#include "bench.h"

namespace {

using bench::Argv;
using bench::Context;
using Lines = std::vector<std::string>;

constexpr const char* kListElements = "XMLlistXPath elements";
constexpr const char* kListAttributes = "XMLlistXPath attributes";
constexpr const char* kListAttr = "XMLlistAttr";
constexpr const char* kElemList = "XMLelemlist";
constexpr const char* kStarlet = "xmlstarlet el -v";

Argv starlet(const Context& context) { return {"xmlstarlet", "el", "-v", context.document.path}; }

std::string selecting(const Context& context, const std::string& tail) {
  return "\"" + context.document.allElements + tail + "\"";
}

const bench::Registration rows({
    {kListElements, "every element: path, namespace, name",
     [](const Context& context) {
       return Lines{"XMLlistXPath(id, " + selecting(context, "") + ", \"\")"};
     },
     kStarlet, starlet, false, false,
     [](const Context& context) {
       return bench::floor_job(context, "list-xpath", {context.document.allElements});
     }},
    {kListAttributes, "every attribute node of every element",
     [](const Context& context) {
       return Lines{"XMLlistXPath(id, " + selecting(context, "/@*") + ", \"\")"};
     },
     kStarlet, starlet, false, false,
     [](const Context& context) {
       return bench::floor_job(context, "list-xpath", {context.document.allElements + "/@*"});
     }},
    {kListAttr, "every element's attributes with their values",
     [](const Context& context) {
       return Lines{"XMLlistAttr(id, " + selecting(context, "") + ", \"\")"};
     },
     kStarlet, starlet, false, false,
     [](const Context& context) {
       return bench::floor_job(context, "list-attr", {context.document.allElements});
     }},
    {kElemList, "every element: path, namespace, attributes, name",
     [](const Context&) { return Lines{"XMLelemlist(id)"}; }, kStarlet, starlet, false, false,
     [](const Context& context) { return bench::floor_job(context, "elemlist"); }},
});

// Igor keeps a wave's points column-major, and so does the host these runs
// use: a listing that resized its wave per row would be quadratic here.
const std::vector<std::string> kListings = {kElemList, kListElements, kListAttributes, kListAttr};

const bench::AimRegistration goals({
    {"time per element of each listing on the flat document within 1.5x across the sizes "
     "(bench/run.sh --sizes 10000,100000,1000000,4000000), whole processes less the start-up",
     [](const bench::Results& results) {
       return bench::widest_spread_verdict(results, kListings, 1.5);
     }},
    {"the same on the deep document",
     [](const bench::Results& results) {
       return bench::widest_spread_verdict(results, kListings, 1.5, bench::Shape::deep);
     }},
    {"open + each listing + close on the largest flat document against xmlstarlet el -v",
     [](const bench::Results& results) {
       std::string verdict;
       for (const std::string& label : kListings) {
         if (!verdict.empty()) verdict += "; ";
         verdict += label + " " + bench::largest_flat_verdict(results, label, false, 1.5);
       }
       return verdict;
     }},
});

}  // namespace
