// XMLnumWaveFmXPath: every token of every selected node, split as
// XMLWaveFmXPath splits them, read as a number into W_xmlnumbers, node after
// node in one dimension; for each node the point of its first number in
// W_xmlnumbernodes, and the count of all as its last point. The result is
// that count.
#include <string>
#include <string_view>

#include "host/numeric_wave.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "xml/error_collector.h"
#include "xpath/node_content.h"
#include "xpath/number_token.h"
#include "xpath/query_call.h"
#include "xpath/tokenize.h"

namespace vardex {

namespace {

constexpr const char* kNumbersWave = "W_xmlnumbers";
constexpr const char* kNodesWave = "W_xmlnumbernodes";
// As much of the first token that is no number as a reason quotes.
constexpr size_t kQuotedBytes = 40;

// The tokens that are no numbers, counted as they are met; the first is
// quoted in the reason, so as much of it as that needs is kept.
struct NotNumbers {
  size_t count = 0;
  size_t firstPoint = 0;
  std::string first;

  void add(std::string_view token, size_t point) {
    if (count++ != 0) return;
    firstPoint = point;
    first.assign(token.substr(0, kQuotedBytes + 1));
  }
};

std::string tokens_text(size_t count) {
  return std::to_string(count) + (count == 1 ? " token" : " tokens");
}

// The first `bytes` bytes of `text` or fewer, never cutting a UTF-8 sequence.
std::string_view head_of(std::string_view text, size_t bytes) {
  if (text.size() <= bytes) return text;
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

// One line in the history and one reason for XMLlastErrors, however many.
void report(const NotNumbers& notNumbers, size_t total) {
  const std::string counted = std::to_string(notNumbers.count) + " of " + tokens_text(total) +
                              (notNumbers.count == 1 ? " is not a number" : " are not numbers");
  XOPNotice(("XMLnumWaveFmXPath: " + counted + " (NaN in W_xmlnumbers)\r").c_str());
  const std::string_view quoted = head_of(notNumbers.first, kQuotedBytes);
  ReportedError reason;
  reason.message = counted + " (NaN in W_xmlnumbers); the first, at point " +
                   std::to_string(notNumbers.firstPoint) + ": \"" + std::string(quoted) +
                   (quoted.size() < notNumbers.first.size() ? "...\"" : "\"");
  ErrorCollector reasons;
  reasons.add(std::move(reason));  // passes to the call's reports as the collector ends
}

// Two passes over the selection, each splitting the nodes' content in place:
// the first counts each node's tokens into W_xmlnumbernodes, which sizes
// W_xmlnumbers once, and the second reads every token straight into it. The
// content of a node that libxml2 must put together is made once a pass.
// Sets *total to the count of all tokens.
int write_numbers(const xmlNodeSet* nodes, const DelimiterSet& delimiters, size_t* total) {
  const size_t count =
      nodes != nullptr && nodes->nodeNr > 0 ? static_cast<size_t>(nodes->nodeNr) : 0;
  waveHndl nodesWave = nullptr;
  double* firstPoints = nullptr;
  if (const int code = make_number_wave(&nodesWave, kNodesWave, count + 1, &firstPoints))
    return code;
  size_t tokens = 0;
  for (size_t j = 0; j < count; ++j) {
    firstPoints[j] = static_cast<double>(tokens);
    const NodeContent content(nodes->nodeTab[j]);  // none counts as empty
    for_each_token(content.text().data(), content.text().size(), delimiters,
                   [&tokens](std::string_view) { ++tokens; });
  }
  firstPoints[count] = static_cast<double>(tokens);
  WaveHandleModified(nodesWave);

  waveHndl numbersWave = nullptr;
  double* numbers = nullptr;
  if (const int code = make_number_wave(&numbersWave, kNumbersWave, tokens, &numbers)) return code;
  NotNumbers notNumbers;
  size_t point = 0;
  for (size_t j = 0; j < count; ++j) {
    const NodeContent content(nodes->nodeTab[j]);
    for_each_token(content.text().data(), content.text().size(), delimiters,
                   [&](std::string_view token) {
                     if (!read_number(token, &numbers[point])) notNumbers.add(token, point);
                     ++point;
                   });
  }
  WaveHandleModified(numbersWave);
  if (notNumbers.count != 0) report(notNumbers, tokens);
  *total = tokens;
  return 0;
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLnumWaveFmXPath(XMLWaveXPathStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg delimiter(p->delimiter);
  const QuerySteps steps{nullptr, [p, &delimiter](xmlDoc*, xmlNodeSet* selection) {
                           size_t total = 0;
                           const int code =
                               write_numbers(selection, delimiters_of(delimiter.text()), &total);
                           p->result = static_cast<double>(total);
                           return code;
                         }};
  return run_query(p->fileID, xPath, namespaces, {&delimiter}, steps);
}
