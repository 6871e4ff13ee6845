#include "c_boundary.h"
#include "faults.h"
#include "xophost/host.h"

namespace xophost {
namespace {

struct History {
  std::vector<std::string> entries;
  std::function<void(const std::string&)> listener;
};

History& state() {
  static History instance;
  return instance;
}

void append_notice(const char* text) {
  History& history = state();
  history.entries.emplace_back(text);
  if (history.listener) history.listener(history.entries.back());
}

}  // namespace

const std::vector<std::string>& history() { return state().entries; }
void clear_history() { state().entries.clear(); }
void set_history_listener(std::function<void(const std::string&)> listener) {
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
