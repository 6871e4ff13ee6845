// Rows for the three listings, and the peer tools that list the same: every
// element with its path, attributes and values.
#include <cstdio>

#include "bench.h"

namespace {

using bench::Context;
using bench::Measurement;
using bench::Section;

constexpr const char* kListElements = "XMLlistXPath elements";
constexpr const char* kListAttributes = "XMLlistXPath attributes";
constexpr const char* kListAttr = "XMLlistAttr";
constexpr const char* kElemList = "XMLelemlist";
constexpr const char* kOpenAndElemList = "XMLopenFile + XMLelemlist";
constexpr const char* kStarletElements = "xmlstarlet el -v";

// Opens the document untimed, calls `function` timed, and checks that the
// wave holds `rows` rows.
Measurement listing(Context& context, const char* function, const std::vector<xophost::Value>& rest,
                    const char* wave, size_t rows) {
  const std::optional<double> fileID = context.open();
  if (!fileID) return Measurement::failed("XMLopenFile failed");
  std::vector<xophost::Value> args = {*fileID};
  args.insert(args.end(), rest.begin(), rest.end());
  Measurement measurement = context.timed_call(function, args);
  if (measurement.status != Measurement::Status::ok) return measurement;
  const xophost::Wave* listed = xophost::find_wave(wave);
  if (listed == nullptr || listed->dimensions()[0] != static_cast<CountInt>(rows)) {
    return Measurement::failed(std::string(wave) + " does not hold every row");
  }
  return measurement;
}

// The flat document gives each element two attributes, the deep one one.
size_t attributes_of(const bench::Document& document) {
  return document.elements * (document.shape == bench::Shape::flat ? 2 : 1);
}

// The listing alone is timed, as for the module's rows; getpath is libxml2's
// own path function, which counts the siblings anew for every element.
constexpr const char* kLxmlScript = R"(
import sys, time
from lxml import etree
tree = etree.parse(sys.argv[1])
start = time.perf_counter()
rows = 0
for element in tree.iter():
    path = tree.getpath(element)
    for name, value in element.attrib.items():
        rows += 1
print(time.perf_counter() - start)
)";

Measurement lxml_getpath(Context& context) {
  return bench::run_timed_python(kLxmlScript, {context.document.path}, context.scratchFolder);
}

const bench::Registration rows({
    {kListElements, "every element: path, namespace, name", Section::module,
     [](Context& context) {
       return listing(context, "XMLlistXPath", {context.document.allElements, std::string()},
                      "M_listXPath", context.document.elements);
     }},
    {kListAttributes, "every attribute node of every element", Section::module,
     [](Context& context) {
       return listing(context, "XMLlistXPath",
                      {context.document.allElements + "/@*", std::string()}, "M_listXPath",
                      attributes_of(context.document));
     }},
    {kListAttr, "every element's attributes with their values", Section::module,
     [](Context& context) {
       return listing(context, kListAttr, {context.document.allElements, std::string()},
                      "M_listAttr", attributes_of(context.document));
     }},
    {kElemList, "every element: path, namespace, attributes, name", Section::module,
     [](Context& context) {
       return listing(context, kElemList, {}, "W_ElementList", context.document.elements + 1);
     }},
    {kOpenAndElemList, "", Section::combined, nullptr, {"XMLopenFile", kElemList}},
    // xmlstarlet el takes one option: -a lists attribute paths, -v values.
    {"xmlstarlet el -a", "every element and attribute path", Section::peer,
     [](Context& context) {
       return bench::run_peer({"xmlstarlet", "el", "-a", context.document.path});
     }},
    {kStarletElements, "every element path with its attributes", Section::peer,
     [](Context& context) {
       return bench::run_peer({"xmlstarlet", "el", "-v", context.document.path});
     }},
    {"lxml iter + getpath", "every element's path and attributes, parse not counted", Section::peer,
     lxml_getpath},
});

const bench::AimRegistration goals({
    {"time per element of every listing row within 2x from the smallest to the largest size",
     [](const bench::Results& results) {
       return bench::widest_spread_verdict(results,
                                           {kListElements, kListAttributes, kListAttr, kElemList},
                                           {bench::Shape::flat, bench::Shape::deep}, 2.0);
     }},
    {"XMLelemlist on the largest flat document against xmlstarlet el -v (which also parses)",
     [](const bench::Results& results) -> std::string {
       const size_t largest = results.sizes().back();
       const auto listed = results.seconds(kElemList, bench::Shape::flat, largest);
       const auto both = results.seconds(kOpenAndElemList, bench::Shape::flat, largest);
       const auto starlet = results.seconds(kStarletElements, bench::Shape::flat, largest);
       if (!listed || !starlet) return "not measured";
       std::string verdict = bench::ratio_text(*listed / *starlet, 2.0);
       if (both) {
         char text[64];
         std::snprintf(text, sizeof text, "; with XMLopenFile: %.2fx", *both / *starlet);
         verdict += text;
       }
       return verdict;
     }},
});

}  // namespace
