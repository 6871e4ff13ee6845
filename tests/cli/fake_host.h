// A host that the interpreter can drive without a module: functions are
// lambdas declared with their kinds, waves are plain tables, and every call
// and message is recorded.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/host_link.h"

namespace vardex_test {

// type_ says which of the two vectors holds the data, and the constructor picked by the contents'
// type settles it: strings keep TEXT_WAVE_TYPE, doubles set NT_FP64 and leave cells_ empty.
// Nothing compares dims with the number of contents, so whoever makes a wave must keep them in
// step.
class FakeWave : public xophost::Wave {
 public:
  FakeWave(std::string name, std::array<CountInt, MAX_DIMENSIONS> dims,
           std::vector<std::string> cells)
      : name_(std::move(name)), dims_(dims), cells_(std::move(cells)) {}
  FakeWave(std::string name, std::array<CountInt, MAX_DIMENSIONS> dims, std::vector<double> numbers)
      : name_(std::move(name)), dims_(dims), type_(NT_FP64), numbers_(std::move(numbers)) {}
  const std::string& name() const override { return name_; }
  int type() const override { return type_; }
  std::array<CountInt, MAX_DIMENSIONS> dimensions() const override { return dims_; }
  CountInt points() const override {
    return static_cast<CountInt>(type_ == TEXT_WAVE_TYPE ? cells_.size() : numbers_.size());
  }
  // For text waves and indices inside the dimensions, since cells_ is indexed unchecked. Rows run
  // fastest: with dims {2, 2, 0, 0}, row 0 of column 1 is 0 + 2 * (1 + 2 * 0) = 2, the third cell.
  std::string cell(IndexInt row, IndexInt column, IndexInt layer, IndexInt chunk) const override {
    // An unused dimension is stored as 0 but must multiply as 1, or the indices after it would
    // vanish from the sum.
    const auto size = [&](int d) { return std::max<CountInt>(dims_[d], 1); };
    return cells_[row + size(0) * (column + size(1) * (layer + size(2) * chunk))];
  }
  std::vector<std::string> cells_column_major() const override { return cells_; }
  const std::vector<double>& numbers() const override { return numbers_; }

 private:
  std::string name_;
  std::array<CountInt, MAX_DIMENSIONS> dims_;
  int type_ = TEXT_WAVE_TYPE;
  std::vector<std::string> cells_;
  std::vector<double> numbers_;
};

class FakeHost : public xophost::cli::HostLink {
 public:
  using Body = std::function<xophost::CallOutcome(FakeHost&, const std::vector<xophost::Value>&)>;

  void define(const std::string& name, std::vector<xophost::Kind> parameters, xophost::Kind result,
              Body body) {
    // The index is the function's place in both lists, and call() finds the body by it, so the two
    // must grow together.
    const int index = static_cast<int>(resources_.functions.size());
    resources_.functions.push_back({index, name, std::move(parameters), result, {}, {}});
    bodies_.push_back(std::move(body));
  }
  void add_error(int code, const std::string& text) { resources_.errors[code] = {"CODE", text}; }

  // For the bodies: what the module would do through the host.
  void notice(const std::string& text) {
    if (listener_) listener_(text);
  }
  // A wave of the same name in another case is replaced, as in the real host.
  // `contents`: the cells of a text wave, or the points of a numeric one.
  template <typename Contents>
  void make_wave(const std::string& name, std::array<CountInt, MAX_DIMENSIONS> dims,
                 std::vector<Contents> contents) {
    // Erased first because emplace leaves an existing entry, and its old contents, as they are.
    waves_.erase(xophost::name_key(name));
    waves_.emplace(xophost::name_key(name), FakeWave(name, dims, std::move(contents)));
    // A wave made twice is listed once, at the place and in the spelling of its first making.
    if (std::none_of(touched_.begin(), touched_.end(),
                     [&](const std::string& touched) { return xophost::same_name(touched, name); }))
      touched_.push_back(name);
  }

  const xophost::Resources& resources() const override { return resources_; }
  xophost::CallOutcome call(const std::string& name,
                            const std::vector<xophost::Value>& args) override {
    // Recorded before the lookup, so a call whose body throws still counts as made.
    calls.push_back(name);
    // The comparison is exact, unlike that of wave names: the caller must pass the declared
    // spelling.
    for (const auto& f : resources_.functions)
      if (f.name == name) return bodies_[f.index](*this, args);
    throw std::invalid_argument("no function " + name);
  }
  int64_t new_experiment() override {
    messages.push_back(NEW);
    return newExperimentAnswer;
  }
  int64_t unload() override {
    messages.push_back(CLEANUP);
    return 0;
  }
  std::string error_text(int code) const override {
    const auto found = resources_.errors.find(code);
    return found == resources_.errors.end() ? "host error" : found->second.text;
  }
  void set_history_listener(std::function<void(std::string_view)> listener) override {
    listener_ = std::move(listener);
  }
  // The pointer holds until that wave is killed or made again; other waves coming and going do not
  // move it in the map.
  const xophost::Wave* find_wave(const std::string& name) const override {
    const auto found = waves_.find(xophost::name_key(name));
    return found == waves_.end() ? nullptr : &found->second;
  }
  bool kill_wave(const std::string& name) override {
    return waves_.erase(xophost::name_key(name)) > 0;
  }
  // Hands the list over and empties it, so each answer names just the waves made since the last
  // one.
  std::vector<std::string> take_touched_waves() override { return std::exchange(touched_, {}); }

  std::vector<std::string> calls;
  std::vector<int> messages;
  int64_t newExperimentAnswer = 0;

 private:
  xophost::Resources resources_;
  std::vector<Body> bodies_;
  std::map<std::string, FakeWave> waves_;  // by xophost::name_key
  std::vector<std::string> touched_;
  std::function<void(std::string_view)> listener_;
};

}  // namespace vardex_test
