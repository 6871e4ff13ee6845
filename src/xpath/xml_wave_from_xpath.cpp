// XMLWaveFmXPath: the selected nodes' paths in W_xmlcontentnodes, one row per
// node, and their content split into tokens in M_xmlcontent, one column per node.
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "host/text_wave.h"
#include "xml/node_set.h"
#include "xml/paths_on_workers.h"
#include "xpath/node_content.h"
#include "xpath/query_call.h"
#include "xpath/tokenize.h"

namespace vardex {

namespace {

constexpr const char* kNodesWave = "W_xmlcontentnodes";
constexpr const char* kContentWave = "M_xmlcontent";

// The paths gather in one block, handed to the wave in one call: a failure
// leaves every row empty. A large selection is cut into ranges, each range's
// paths gathered by a worker of its own (xml/paths_on_workers.h).
int write_node_paths(const xmlNodeSet* nodes, size_t count) {
  TextWave wave;
  if (const int code = wave.make(kNodesWave, static_cast<CountInt>(count), 0)) return code;
  if (count == 0) return 0;
  try {
    const std::vector<Range> ranges = split_into(count, workers_for(count));
    CellBlock cells(1, ranges.size());
    // Exactly libxml2's xmlGetNodePath text, with sibling positions counted
    // once per parent rather than once per node.
    paths_on_workers(firsts_of(nodes, ranges), NodePathMode::libxml2,
                     [&](size_t part, NodePathBuilder& paths) {
                       CellRun& column = cells.run(0, part);
                       column.reserve(ranges[part].end - ranges[part].begin);
                       for (size_t i = ranges[part].begin; i < ranges[part].end; ++i) {
                         const std::optional<std::string_view> path = paths.path(nodes->nodeTab[i]);
                         column.put(path ? *path : std::string_view());
                       }
                     });
    return wave.write_cells(cells, run_on_workers);
  } catch (const std::bad_alloc&) {
    return NOMEM;
  }
}

// The tokens of the nodes whose content libxml2 had to put together (an
// element whose text is not one text child, a comment, an instruction), kept
// from the first pass over the selection for the second, so no such content
// is made twice.
class KeptTokens {
 public:
  void keep(const std::vector<std::string_view>& tokens) {
    for (const std::string_view token : tokens) {
      text_.append(token);
      lengths_.push_back(token.size());
    }
    perNode_.push_back(tokens.size());
  }

  // The next node's tokens, in the order they were kept.
  void next(std::vector<std::string_view>& tokens) {
    tokens.clear();
    for (size_t i = 0; i < perNode_[node_]; ++i) {
      tokens.emplace_back(text_.data() + at_, lengths_[token_]);
      at_ += lengths_[token_++];
    }
    ++node_;
  }

 private:
  std::string text_;
  std::vector<size_t> lengths_;
  std::vector<size_t> perNode_;
  size_t node_ = 0, token_ = 0, at_ = 0;
};

// One range of neighbouring selected nodes, counted and then written by one
// worker: its columns' counts, and the tokens it keeps between the passes. On
// a cache line of its own, since its counts change with every node.
struct alignas(64) ContentRun {
  Range nodes;
  ContentBlock layout;
  std::vector<bool> kept;  // by node of the range
  KeptTokens keptTokens;
};

void count_run(const xmlNodeSet* nodes, const DelimiterSet& delimiters, ContentRun& run) {
  std::vector<std::string_view> tokens;
  run.kept.resize(run.nodes.end - run.nodes.begin);
  for (size_t j = run.nodes.begin; j < run.nodes.end; ++j) {
    const NodeContent content(nodes->nodeTab[j]);  // none counts as empty
    Tokenize(content.text().data(), content.text().size(), tokens, delimiters);
    run.layout.count_column(tokens);
    if (content.copied()) {
      run.kept[j - run.nodes.begin] = true;
      run.keptTokens.keep(tokens);
    }
  }
}

void write_run(const xmlNodeSet* nodes, const DelimiterSet& delimiters, ContentRun& run) {
  std::vector<std::string_view> tokens;
  for (size_t j = run.nodes.begin; j < run.nodes.end; ++j) {
    if (run.kept[j - run.nodes.begin]) {
      run.keptTokens.next(tokens);
      run.layout.write_column(tokens);
      continue;
    }
    const NodeContent content(nodes->nodeTab[j]);
    Tokenize(content.text().data(), content.text().size(), tokens, delimiters);
    run.layout.write_column(tokens);
  }
}

// Tokens of every selected node into M_xmlcontent, one column per node: once
// counted to size the wave and its block, once written into the block. What
// the tree holds in one piece is read again in place; only the tokens of
// contents libxml2 had to copy are kept between the passes. A large selection
// is cut into ranges, each counted and written by a worker of its own into its
// own columns and text; the host sees the one block, made on this thread.
int write_contents(const xmlNodeSet* nodes, size_t count, const DelimiterSet& delimiters) {
  try {
    const std::vector<Range> ranges = split_into(count, workers_for(count));
    std::vector<ContentRun> runs(ranges.size());
    for (size_t i = 0; i < runs.size(); ++i) runs[i].nodes = ranges[i];
    run_on_workers(runs.size(), [&](size_t i) { count_run(nodes, delimiters, runs[i]); });

    ContentBlock block;
    for (const ContentRun& run : runs) block.add(run.layout);
    TextWave wave;
    if (const int code = wave.make(kContentWave, static_cast<CountInt>(block.rows()),
                                   static_cast<CountInt>(block.columns()))) {
      return code;
    }
    if (const int code = wave.open_block(block)) return code;
    size_t textBefore = 0;
    for (ContentRun& run : runs) {
      const size_t textBytes = run.layout.text_bytes();
      run.layout.start_run(block, run.nodes.begin, textBefore);
      textBefore += textBytes;
    }
    run_on_workers(runs.size(), [&](size_t i) { write_run(nodes, delimiters, runs[i]); });
    return wave.close_block(block);
  } catch (const std::bad_alloc&) {
    return NOMEM;
  }
}

int write_waves(const xmlNodeSet* nodes, const StringArg& delimiter) {
  const size_t count = node_count(nodes);
  if (const int code = write_node_paths(nodes, count)) return code;
  return write_contents(nodes, count, delimiters_of(delimiter.text()));
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLWaveFmXPath(XMLWaveXPathStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg delimiter(p->delimiter);
  const QuerySteps steps{nullptr, [&delimiter](xmlDoc*, xmlNodeSet* selection) {
                           return write_waves(selection, delimiter);
                         }};
  return run_query(p->fileID, xPath, namespaces, {&delimiter}, steps);
}
