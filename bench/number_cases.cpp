// Rows for XMLnumWaveFmXPath: the same call against open + close alone (the
// host with a script that only opens and closes), whose difference is the
// conversion, and against lxml turning the same text into floats.
#include <fstream>

#include "bench.h"

namespace {

using bench::Argv;
using bench::Context;
using bench::Results;
using bench::Rounds;
using bench::Shape;
using Lines = std::vector<std::string>;

// The verdicts below find their rows by these exact labels, so a row and the aim that judges it
// must share the constant. The two labels differ because the same call is measured against two
// peers.
constexpr const char* kNumbers = "XMLnumWaveFmXPath";
constexpr const char* kAgainstLxml = "XMLnumWaveFmXPath, lxml";
constexpr const char* kPeerScript = "open-close.txt";

// Both rows run this one line. It relies on the script having already set `id` to the opened
// document, as open_and_close does in its own script.
Lines number_call(const Context& context) {
  return Lines{"Variable n = XMLnumWaveFmXPath(id, \"" + context.document.allElements +
               "\", \"\", \"\")"};
}

// The host opening and closing the document and doing nothing between.
Argv open_and_close(const Context& context) {
  const std::string script = context.scratchFolder + "/" + kPeerScript;
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the command that reads it is returned. Truncating matters because the file name is the
  // same for every document.
  std::ofstream(script, std::ios::binary | std::ios::trunc)
      << "Variable id = XMLopenFile(\"" << context.document.path << "\")\nXMLcloseFile(id, 0)\n";
  Argv argv = context.host;
  argv.push_back(script);
  return argv;
}

// Debian's python3-lxml belongs to Debian's own Python, whatever else PATH
// finds first.
Argv lxml_numbers(const Context& context) {
  // VARDEX_BENCH_DIR must expand to a string literal, since it is joined to the script's name at
  // compile time. The added text() step makes the query select the elements' text nodes instead of
  // the elements.
  return {"/usr/bin/python3", VARDEX_BENCH_DIR "/lxml_numbers.py", context.document.path,
          context.document.allElements + "/text()"};
}

Argv number_floor(const Context& context) {
  return bench::floor_job(context, "numbers", {context.document.allElements});
}

// The rows differ only in their peer. Verdicts that subtract or add to the cost of opening and
// closing must therefore read the kNumbers row, and the lxml aims the other.
const bench::Registration rows({
    {kNumbers, "every element's tokens read as numbers into W_xmlnumbers", number_call,
     "open + close alone", open_and_close, false, false, number_floor},
    {kAgainstLxml, "the same call", number_call, "lxml float() of every token into array('d')",
     lxml_numbers, false, false, number_floor},
});

// Takes the last size as the largest, so the sizes must be in rising order and not empty. A null
// result means there is no such row, which the verdicts report as "not measured".
const Rounds* largest(const Results& results, const char* label, Shape shape) {
  return results.find(label, shape, results.sizes().back());
}

// The conversion's rate: the token text over the call's time less open +
// close, round by round.
std::string conversion_verdict(const Results& results, double leastMegabytesPerSecond) {
  // With 50 MB of token text, a call of 0.9 s and a peer of 0.5 s, a round gives 50 / 0.4 = 125
  // MB/s. The median of the rounds is judged, so one disturbed round does not decide.
  const Rounds* rounds = largest(results, kNumbers, Shape::numbers_in_one);
  if (rounds == nullptr) return "not measured";
  const double megabytes =
      static_cast<double>(bench::number_text_bytes(results.sizes().back())) / 1e6;
  std::vector<double> rates;
  for (size_t i = 0; i < rounds->module.size() && i < rounds->peer.size(); ++i) {
    // Rounds are compared in pairs, so a failure on either side drops both halves.
    if (!rounds->module[i].ok() || !rounds->peer[i].ok()) continue;
    const double seconds = rounds->module[i].seconds - rounds->peer[i].seconds;
    // Timing noise can make the call look no slower than its peer. Such a round would give an
    // infinite or negative rate, so it is left out.
    if (seconds > 0) rates.push_back(megabytes / seconds);
  }
  const std::optional<double> rate = bench::median(rates);
  if (!rate) return "not measured";
  char text[128];
  // Here more is better, the reverse of ratio_text. The unrounded rate is compared, so 99.6
  // against 100 prints as "MISSED: 100 MB/s".
  std::snprintf(text, sizeof text, "%s: %.0f MB/s of %.1f MB (aim at least %.0f MB/s)",
                *rate >= leastMegabytesPerSecond ? "met" : "MISSED", *rate, megabytes,
                leastMegabytesPerSecond);
  return text;
}

std::string time_verdict(const Results& results, const char* label, Shape shape, double limit) {
  const Rounds* rounds = largest(results, label, shape);
  if (rounds == nullptr) return "not measured";
  const std::optional<double> ratio = bench::median(rounds->time_ratios(rounds->peer));
  return ratio ? bench::ratio_text(*ratio, limit) : "not measured";
}

// The call's peak memory against open + close alone's plus 8 bytes a number.
std::string memory_verdict(const Results& results, Shape shape, double limit) {
  const Rounds* rounds = largest(results, kNumbers, shape);
  if (rounds == nullptr) return "not measured";
  const long ours = bench::most_memory(rounds->module), alone = bench::most_memory(rounds->peer);
  // A peak of zero counts as no measurement; otherwise a missing value for the call would give a
  // ratio of 0 and pass.
  if (ours == 0 || alone == 0) return "not measured";
  // The size counts numbers in both shapes, and the result is in KiB like the peaks: 1,000,000
  // numbers allow 7812.5 KiB.
  const double numbersKiB = 8.0 * static_cast<double>(results.sizes().back()) / 1024;
  // If the peer peaks at 100000 KiB and the call at 113000 KiB for those million numbers, the
  // ratio is 113000 / 107812.5, about 1.05.
  const double ratio = static_cast<double>(ours) / (static_cast<double>(alone) + numbersKiB);
  char text[96];
  std::snprintf(text, sizeof text, "; %.0f MiB against %.0f MiB + %.0f MiB", ours / 1024.0,
                alone / 1024.0, numbersKiB / 1024);
  return bench::ratio_text(ratio, limit) + text;
}

// The last argument of each verdict is the most the ratio may be, except for conversion_verdict,
// where 100 is the least rate in MB/s.
const bench::AimRegistration goals({
    {"open + XMLnumWaveFmXPath + close against open + close alone, on the largest document of "
     "elements holding one number each",
     [](const Results& results) { return time_verdict(results, kNumbers, Shape::numbers, 1.3); }},
    {"the conversion alone (the call less open + close) on one element holding the largest "
     "count of numbers",
     [](const Results& results) { return conversion_verdict(results, 100); }},
    {"open + XMLnumWaveFmXPath + close against lxml, elements holding one number each",
     [](const Results& results) {
       return time_verdict(results, kAgainstLxml, Shape::numbers, 1.0);
     }},
    {"open + XMLnumWaveFmXPath + close against lxml, one element holding every number",
     [](const Results& results) {
       return time_verdict(results, kAgainstLxml, Shape::numbers_in_one, 1.0);
     }},
    {"peak memory against open + close alone's plus 8 bytes a number, elements holding one "
     "number each",
     [](const Results& results) { return memory_verdict(results, Shape::numbers, 1.1); }},
    {"peak memory against open + close alone's plus 8 bytes a number, one element holding every "
     "number",
     [](const Results& results) { return memory_verdict(results, Shape::numbers_in_one, 1.1); }},
});

}  // namespace
