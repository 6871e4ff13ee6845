// Rows for the functions that read a file as a stream, and the peers that
// stream the same file: xmlstarlet el -v lists every element with its
// attributes; xmllint --stream --noout reads the file through the same text
// reader and does nothing with it. Beside them the tree route (open, the
// same function on the document, close) shows what the stream saves. The
// floor does each row's job through the same reader (bench/floor's stream
// jobs).
#include "bench.h"

namespace {

using bench::Argv;
using bench::Context;
using Lines = std::vector<std::string>;

constexpr const char* kStreamElemList = "XMLstreamElemlist";
constexpr const char* kStreamWave = "XMLstreamWaveFmXPath";
constexpr const char* kStreamNumbers = "XMLstreamNumWave";

// "//name": a path that streams.
std::string every_element(const Context& context) {
  return "\"" + context.document.allElements + "\"";
}

// A query of every element, read as a stream, beside xmllint reading the same
// file through the same text reader; `floorJob` is the floor's job for it.
bench::Row streamed_query(const char* function, const char* detail, const char* floorJob) {
  return {
      function,
      detail,
      [function](const Context& context) {
        return Lines{std::string(function) + "(path, " + every_element(context) + ", \"\", \" \")"};
      },
      "xmllint --stream --noout",
      [](const Context& context) {
        return Argv{"xmllint", "--stream", "--noout", context.document.path};
      },
      false,
      true,
      [floorJob](const Context& context) {
        return bench::floor_job(context, floorJob, {context.document.allElements});
      }};
}

const bench::Registration rows({
    {kStreamElemList, "every element of the file, without its tree",
     [](const Context&) { return Lines{"XMLstreamElemlist(path)"}; }, "xmlstarlet el -v",
     [](const Context& context) {
       return Argv{"xmlstarlet", "el", "-v", context.document.path};
     },
     false, true,
     [](const Context& context) { return bench::floor_job(context, "stream-elemlist"); }},
    streamed_query(kStreamWave, "every element's paths and tokens, without the tree",
                   "stream-wave"),
    streamed_query(kStreamNumbers, "every element's numbers, without the tree", "stream-numbers"),
});

const bench::AimRegistration goals({
    {"XMLstreamElemlist on the largest flat document against xmlstarlet el -v",
     [](const bench::Results& results) {
       return bench::largest_flat_verdict(results, kStreamElemList, false, 1.0);
     }},
    {"XMLstreamWaveFmXPath on the largest flat document against xmllint --stream --noout",
     [](const bench::Results& results) {
       return bench::largest_flat_verdict(results, kStreamWave, false, 1.2);
     }},
    {"time per element of the streaming rows within 1.2x across the sizes, start-up taken off",
     [](const bench::Results& results) {
       return bench::widest_spread_verdict(results, {kStreamElemList, kStreamWave}, 1.2);
     }},
});

}  // namespace
