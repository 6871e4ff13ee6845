// The nodes a streaming pattern selects in a document read as a stream, as
// XMLWaveFmXPath and XMLnumWaveFmXPath use them: each node's content split
// into tokens (one column a node, in document order) and, when asked, each
// node's path. An element's content is its descendant text, gathered while it
// is open; the tokens go to a sink in bounded batches, in column order, so
// that nothing else of the document is kept.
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

// The tokens of the selected nodes not yet handed on, in one block of bytes:
// a column is its token count and then each token's length and bytes, the
// numbers written 7 bits a byte, so a short token costs one byte beside its
// text. Columns are filled out of order (an element's when it closes, after
// those of the nodes inside it) and handed on in order, so the columns kept
// are the ones from the first still open on.
class SelectedTokens {
 public:
  // A column for the next selected node; its tokens come with fill().
  size_t add_column();
  void fill(size_t column, std::string_view content, const DelimiterSet& delimiters);

  size_t columns() const { return first_ + starts_.size(); }  // added in all
  size_t first() const { return first_; }                     // the first one kept
  // How many kept columns, from first() on, are filled: all of them when
  // `all`, otherwise only once the kept tokens fill a batch (0 before).
  size_t ready(bool all) const;
  // The tokens of `column`, a kept one, as views into the kept block.
  void tokens_of(size_t column, std::vector<std::string_view>& tokens) const;
  // The first `count` kept columns are handed on: their room goes.
  void drop(size_t count);

 private:
  void put_count(size_t count);

  std::string block_;
  std::vector<size_t> starts_;  // where each kept column begins in block_
  size_t first_ = 0;
  std::vector<std::string_view> scratch_;
};

// Where the selected nodes' tokens go: the waves of one function, written
// batch by batch as the document is read.
class TokenSink {
 public:
  virtual ~TokenSink() = default;
  // Columns [tokens.first(), tokens.first() + count) are whole. `projected`:
  // how many columns the document likely has in all (0: not known).
  virtual int take(const SelectedTokens& tokens, size_t count, size_t projected) = 0;
  // Every one of `columns` columns has been taken. Returns 0 or the host's code.
  virtual int finish(size_t columns) = 0;
  // The document turned out malformed: waves already made keep no points.
  virtual void discard() = 0;
  // What the function returns, once finished.
  virtual double result() const = 0;
};

class StreamSelection {
 public:
  // `paths`: the rows of W_xmlcontentnodes, or null when no paths are wanted.
  StreamSelection(StreamPattern& pattern, const DelimiterSet& delimiters, StreamedRows* paths,
                  TokenSink& sink);

  // The file likely holds `elements` elements: the waves are sized from it
  // and from the share of them selected so far.
  void expect(size_t elements) { expected_ = elements; }
  int visit(xmlTextReader* reader);
  // The whole document has been read: the columns still kept go to the sink.
  int finish();

 private:
  int open(const xmlNode* element);
  int close();
  int add_path(const std::string& path);
  int hand_on(bool all);
  // `count` of the elements read so far scaled to the whole file, with some
  // room to spare, so a sound hint is never just short.
  size_t projected(size_t count) const;

  struct Gathering {
    size_t depth;  // the selected element's level
    size_t column;
    std::string text;
  };

  StreamPattern& pattern_;
  const DelimiterSet& delimiters_;
  StreamedRows* paths_;
  TokenSink& sink_;
  StreamPaths pathSteps_{NodePathMode::libxml2};
  SelectedTokens tokens_;
  std::vector<Gathering> open_;  // the selected elements still open
  size_t depth_ = 0;
  size_t elements_ = 0;  // read so far
  size_t expected_ = 0;
};

}  // namespace vardex
