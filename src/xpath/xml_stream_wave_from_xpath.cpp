// XMLstreamWaveFmXPath: W_xmlcontentnodes and M_xmlcontent as XMLWaveFmXPath
// gives them for the document in a file, read as a stream without its tree,
// for the expressions a streaming pattern takes. The result is the count of
// nodes selected.
#include <algorithm>
#include <string_view>
#include <vector>

#include "host/text_wave.h"
#include "xpath/stream_query.h"

namespace vardex {

namespace {

// M_xmlcontent, one column a node, as XMLWaveFmXPath lays it out, written
// cell by cell batch after batch. Its columns are made for the nodes the
// document likely holds, its rows for the most tokens of a node so far; each
// grows geometrically past that and both are trimmed once at the end. Igor
// keeps a wave column-major, so a change of the row count moves every cell:
// there are few of them (one per doubling of the most tokens).
class ContentCells final : public TokenSink {
 public:
  int take(const SelectedTokens& selected, size_t count, size_t projected) override {
    const size_t end = selected.first() + count;
    size_t longest = longest_;
    for (size_t column = selected.first(); column < end; ++column) {
      selected.tokens_of(column, tokens_);
      longest = std::max(longest, tokens_.size());
    }
    if (const int code = size_for(longest, end, projected)) return code;
    for (size_t column = selected.first(); column < end; ++column) {
      selected.tokens_of(column, tokens_);
      for (size_t row = 0; row < tokens_.size(); ++row) {
        // The wave's new cells are empty already: an empty token costs no call.
        if (tokens_[row].empty()) continue;
        if ((code_ = wave_.put(static_cast<IndexInt>(row), static_cast<IndexInt>(column),
                               tokens_[row])) != 0)
          return code_;
      }
    }
    return 0;
  }

  int finish(size_t columns) override {
    nodes_ = columns;
    std::vector<std::string_view>().swap(tokens_);
    if (!made_) return wave_.make("M_xmlcontent", 0, 0);  // no node selected
    if (rows_ == longest_ && capacity_ == columns) return 0;
    return wave_.resize(static_cast<CountInt>(longest_), static_cast<CountInt>(columns));
  }

  void discard() override {
    if (made_ && code_ == 0) wave_.resize(0, 0);
  }

  double result() const override { return static_cast<double>(nodes_); }

 private:
  int size_for(size_t longest, size_t columns, size_t projected) {
    longest_ = longest;
    if (!made_) {
      rows_ = longest;
      capacity_ = std::max(columns, projected);
      if ((code_ = wave_.make("M_xmlcontent", static_cast<CountInt>(rows_),
                              static_cast<CountInt>(capacity_))) != 0)
        return code_;
      made_ = true;
      return code_ = wave_.open_cells();
    }
    if (longest <= rows_ && columns <= capacity_) return 0;
    if (longest > rows_) rows_ = std::max(longest, 2 * rows_);
    if (columns > capacity_) capacity_ = std::max(columns, 2 * capacity_);
    return code_ = wave_.resize(static_cast<CountInt>(rows_), static_cast<CountInt>(capacity_));
  }

  TextWave wave_;
  bool made_ = false;
  int code_ = 0;
  size_t rows_ = 0;      // the wave's
  size_t capacity_ = 0;  // columns the wave has
  size_t longest_ = 0;   // the most tokens of a node so far
  size_t nodes_ = 0;
  std::vector<std::string_view> tokens_;
};

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLstreamWaveFmXPath(XMLstreamWaveStruct* p) {
  StreamedRows paths("W_xmlcontentnodes", 0, nullptr);
  ContentCells contents;
  return run_stream_query(p, "XMLstreamWaveFmXPath", "XMLWaveFmXPath", &paths, contents);
}
