#include <algorithm>
#include <cstring>
#include <memory>

#include "c_boundary.h"
#include "faults.h"
#include "xophost/host.h"

namespace xophost {
namespace {

// The entries' texts sit back to back in large blocks, each entry whole in
// one block, and the table holds where each one lies. So an entry costs a
// copy into the current block and one slot of the table: no allocation of
// its own while it is kept, and no free of its own when the history goes, as
// a document printed in many thousands of pieces would otherwise cost.
class EntryStore {
 public:
  std::string_view add(const char* text, size_t length) {
    if (blocks_.empty() || room_ - used_ < length) {
      room_ = std::max(kBlockSize, length);
      blocks_.push_back(std::unique_ptr<char[]>(new char[room_]));
      used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, text, length);
    used_ += length;
    entries_.emplace_back(at, length);
    return entries_.back();
  }
  const std::vector<std::string_view>& entries() const { return entries_; }
  void clear() {
    blocks_.clear();
    entries_.clear();
    room_ = used_ = 0;
  }

 private:
  static constexpr size_t kBlockSize = size_t{1} << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t room_ = 0;  // the last block's size
  size_t used_ = 0;  // of it
  std::vector<std::string_view> entries_;
};

struct History {
  EntryStore store;
  std::function<void(std::string_view)> listener;
};

History& state() {
  static History instance;
  return instance;
}

void append_notice(const char* text) {
  History& history = state();
  const std::string_view entry = history.store.add(text, std::strlen(text));
  if (history.listener) history.listener(entry);
}

}  // namespace

std::vector<std::string> history() {
  const std::vector<std::string_view>& entries = state().store.entries();
  return std::vector<std::string>(entries.begin(), entries.end());
}
void clear_history() { state().store.clear(); }
void set_history_listener(std::function<void(std::string_view)> listener) {
  state().listener = std::move(listener);
}

}  // namespace xophost

extern "C" void XOPNotice(const char* text) {
  xophost::detail::count_call("XOPNotice");
  if (text == nullptr) return;
  // A listener that throws, or memory that runs out, loses this entry only.
  xophost::detail::guarded([&]() -> int {
    xophost::append_notice(text);
    return 0;
  });
}
