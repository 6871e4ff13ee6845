// XMLnumWaveFmXPath: every token of every selected node, split as
// XMLWaveFmXPath splits them, read as a number into W_xmlnumbers, node after
// node in one dimension; for each node the point of its first number in
// W_xmlnumbernodes, and the count of all as its last point. The result is
// that count.
#include <string_view>

#include "host/numeric_wave.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "xpath/node_content.h"
#include "xpath/not_numbers.h"
#include "xpath/number_token.h"
#include "xpath/query_call.h"
#include "xpath/tokenize.h"

namespace vardex {

namespace {

constexpr const char* kNumbersWave = "W_xmlnumbers";
constexpr const char* kNodesWave = "W_xmlnumbernodes";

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
  if (notNumbers.count != 0) notNumbers.report("XMLnumWaveFmXPath", tokens);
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
