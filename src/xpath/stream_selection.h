// The nodes a streaming pattern selects in a document read as a stream, as
// XMLWaveFmXPath and XMLnumWaveFmXPath use them: each node's content split
// into tokens (one column a node, in document order) and, when asked, each
// node's path. An element's content is its descendant text, gathered while it
// is open; nothing else of the document is kept.
#pragma once

#include <libxml/xmlreader.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/streamed_rows.h"
#include "xml/stream_paths.h"
#include "xpath/stream_pattern.h"
#include "xpath/tokenize.h"

namespace vardex {

// The tokens of every selected node, in one text.
class SelectedTokens {
 public:
  // A column for the next selected node; its tokens come with fill().
  size_t add_column();
  void fill(size_t column, std::string_view content, const DelimiterSet& delimiters);

  size_t columns() const { return columns_.size(); }
  size_t tokens() const { return ends_.size(); }
  // The tokens of `column`, as views into the kept text.
  void tokens_of(size_t column, std::vector<std::string_view>& tokens) const;
  // Frees the kept tokens; there are no columns afterwards.
  void release();

 private:
  std::string text_;
  std::vector<size_t> ends_;                        // where each token ends in text_
  std::vector<std::pair<size_t, size_t>> columns_;  // each column's first and end token
};

class StreamSelection {
 public:
  // `paths`: the rows of W_xmlcontentnodes, or null when no paths are wanted.
  StreamSelection(StreamPattern& pattern, const DelimiterSet& delimiters, StreamedRows* paths);

  int visit(xmlTextReader* reader);
  SelectedTokens& tokens() { return tokens_; }

 private:
  int open(const xmlNode* element);
  void close();
  int add_path(const std::string& path);

  struct Gathering {
    size_t depth;  // the selected element's level
    size_t column;
    std::string text;
  };

  StreamPattern& pattern_;
  const DelimiterSet& delimiters_;
  StreamedRows* paths_;
  StreamPaths pathSteps_{NodePathMode::libxml2};
  SelectedTokens tokens_;
  std::vector<Gathering> open_;  // the selected elements still open
  size_t depth_ = 0;
};

}  // namespace vardex
