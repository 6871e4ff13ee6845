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
#include <vector>

#include "host/streamed_rows.h"
#include "xml/stream_paths.h"
#include "xpath/stream_pattern.h"
#include "xpath/tokenize.h"

namespace vardex {

// The tokens of every selected node, in one block of bytes: a column is its
// token count and then each token's length and bytes, the numbers written 7
// bits a byte, so a short token costs one byte beside its text. One offset a
// column finds it, as columns are filled out of order (an element's when it
// closes, after those of the nodes inside it).
class SelectedTokens {
 public:
  // A column for the next selected node; its tokens come with fill().
  size_t add_column();
  void fill(size_t column, std::string_view content, const DelimiterSet& delimiters);

  size_t columns() const { return starts_.size(); }
  // The tokens of `column`, as views into the kept block.
  void tokens_of(size_t column, std::vector<std::string_view>& tokens) const;
  // Frees the kept tokens; there are no columns afterwards.
  void release();

 private:
  void put_count(size_t count);

  std::string block_;
  std::vector<size_t> starts_;  // where each column begins in block_
  std::vector<std::string_view> scratch_;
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
