// XMLnumWaveFmXPath: every token of every selected node, split as
// XMLWaveFmXPath splits them, read as a number into W_xmlnumbers, node after
// node in one dimension; for each node the point of its first number in
// W_xmlnumbernodes, and the count of all as its last point. The result is
// that count.
#include <string_view>

#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "xml/node_set.h"
#include "xpath/node_content.h"
#include "xpath/number_waves.h"
#include "xpath/query_call.h"
#include "xpath/tokenize.h"

namespace vardex {

namespace {

// The content of a node that libxml2 must put together is made once a pass.
int write_numbers(const xmlNodeSet* nodes, const DelimiterSet& delimiters, size_t* total) {
  const size_t count = node_count(nodes);
  const auto tokens_of = [&](size_t j, const auto& visit) {
    const NodeContent content(nodes->nodeTab[j]);  // none counts as empty
    for_each_token(content.text().data(), content.text().size(), delimiters, visit);
  };
  return write_number_waves("XMLnumWaveFmXPath", count, tokens_of, total);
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
