// What the interpreter needs from the host and the module it loaded. The
// program uses the real host (ModuleLink); tests may stand in a fake.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xophost/host.h"

namespace xophost::cli {

class HostLink {
 public:
  virtual ~HostLink() = default;

  // The functions and error texts the module's resources describe.
  virtual const Resources& resources() const = 0;
  virtual CallOutcome call(const std::string& name, const std::vector<Value>& args) = 0;
  virtual int64_t new_experiment() = 0;  // message 4
  virtual int64_t unload() = 0;          // message 12
  virtual std::string error_text(int code) const = 0;

  // Every XOPNotice entry is handed to `listener` as it is made.
  virtual void set_history_listener(std::function<void(std::string_view)> listener) = 0;

  // The current data folder. Waves are found and killed by name without
  // regard to the case of ASCII letters, as Igor finds them (xophost::same_name).
  virtual const Wave* find_wave(const std::string& name) const = 0;
  virtual bool kill_wave(const std::string& name) = 0;
  virtual std::vector<std::string> take_touched_waves() = 0;
};

// The real host with a module loaded from `path`. Throws std::runtime_error
// when the module cannot be loaded or refuses the host.
std::unique_ptr<HostLink> load_module(const std::string& path);

}  // namespace xophost::cli
