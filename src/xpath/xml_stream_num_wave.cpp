// XMLstreamNumWave: W_xmlnumbers and W_xmlnumbernodes as XMLnumWaveFmXPath
// gives them for the document in a file, read as a stream without its tree.
// The result is the count of values.
#include <algorithm>
#include <string_view>
#include <vector>

#include "xpath/number_waves.h"
#include "xpath/stream_query.h"

namespace vardex {

namespace {

// The two waves read batch after batch: each node's first point and every
// token as a number, in node order. Both are made for what the document
// likely holds (the nodes projected, at the tokens a node so far), grow
// geometrically past it and are trimmed once at the end.
class NumberPoints final : public TokenSink {
 public:
  int take(const SelectedTokens& selected, size_t count, size_t projected) override {
    const size_t end = selected.first() + count;
    size_t points = points_;
    for (size_t column = selected.first(); column < end; ++column) {
      selected.tokens_of(column, tokens_);
      points += tokens_.size();
    }
    if (const int code = size_for(end, points, projected)) return code;
    for (size_t column = selected.first(); column < end; ++column) {
      firsts_[column] = static_cast<double>(points_);
      selected.tokens_of(column, tokens_);
      for (const std::string_view token : tokens_) {
        if (!read_number(token, &numbers_[points_])) notNumbers_.add(token, points_);
        ++points_;
      }
    }
    return 0;
  }

  int finish(size_t columns) override {
    std::vector<std::string_view>().swap(tokens_);
    if (!made_) {
      if (const int code = make_waves(1, 0)) return code;
    } else {
      if (const int code = resize_number_wave(nodesWave_, columns + 1, &firsts_)) return code;
      if (const int code = resize_number_wave(numbersWave_, points_, &numbers_)) return code;
    }
    firsts_[columns] = static_cast<double>(points_);
    WaveHandleModified(nodesWave_);
    WaveHandleModified(numbersWave_);
    if (notNumbers_.count != 0) notNumbers_.report("XMLstreamNumWave", points_);
    return 0;
  }

  void discard() override {
    if (!made_ || code_ != 0) return;
    if (resize_number_wave(nodesWave_, 0, &firsts_) == 0)
      resize_number_wave(numbersWave_, 0, &numbers_);
  }

  double result() const override { return static_cast<double>(points_); }

 private:
  int make_waves(size_t nodes, size_t points) {
    nodeCapacity_ = nodes;
    pointCapacity_ = points;
    if ((code_ = make_number_wave(&nodesWave_, "W_xmlnumbernodes", nodes, &firsts_)) != 0)
      return code_;
    if ((code_ = make_number_wave(&numbersWave_, "W_xmlnumbers", points, &numbers_)) != 0)
      return code_;
    made_ = true;
    return 0;
  }

  // Room for `columns` nodes and their last point, and for `points` numbers.
  int size_for(size_t columns, size_t points, size_t projected) {
    if (!made_) {
      const size_t nodes = std::max(columns, projected);
      const double perNode = static_cast<double>(points) / static_cast<double>(columns);
      // The projection has its room to spare already.
      const size_t likely = static_cast<size_t>(perNode * static_cast<double>(nodes));
      return make_waves(nodes + 1, std::max(points, likely));
    }
    if (columns + 1 > nodeCapacity_) {
      nodeCapacity_ = std::max(columns + 1, 2 * nodeCapacity_);
      if ((code_ = resize_number_wave(nodesWave_, nodeCapacity_, &firsts_)) != 0) return code_;
    }
    if (points > pointCapacity_) {
      pointCapacity_ = std::max(points, 2 * pointCapacity_);
      if ((code_ = resize_number_wave(numbersWave_, pointCapacity_, &numbers_)) != 0) return code_;
    }
    return 0;
  }

  waveHndl nodesWave_ = nullptr;
  waveHndl numbersWave_ = nullptr;
  double* firsts_ = nullptr;
  double* numbers_ = nullptr;
  bool made_ = false;
  int code_ = 0;
  size_t nodeCapacity_ = 0;
  size_t pointCapacity_ = 0;
  size_t points_ = 0;  // numbers read so far
  NotNumbers notNumbers_;
  std::vector<std::string_view> tokens_;
};

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLstreamNumWave(XMLstreamWaveStruct* p) {
  NumberPoints numbers;
  return run_stream_query(p, "XMLstreamNumWave", "XMLnumWaveFmXPath", nullptr, numbers);
}
