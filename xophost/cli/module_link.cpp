/*
 * Connects the interpreter's HostLink to a loaded module. load_module turns a refusal into an
 * exception and otherwise hands the module to a ModuleLink, which owns it. Calls and messages go
 * to that module, while waves and the history listener go through free functions of xophost.
 */
#include <stdexcept>

#include "host_link.h"

namespace xophost::cli {
namespace {

class ModuleLink : public HostLink {
 public:
  explicit ModuleLink(std::unique_ptr<Module> module) : module_(std::move(module)) {}
  // Runs before module_ is destroyed, so history text from the module's teardown no longer reaches
  // a listener whose objects may be gone.
  ~ModuleLink() override { xophost::set_history_listener(nullptr); }

  const Resources& resources() const override { return module_->resources(); }
  CallOutcome call(const std::string& name, const std::vector<Value>& args) override {
    return module_->call(name, args);
  }
  int64_t new_experiment() override { return module_->new_experiment(); }
  int64_t unload() override { return module_->unload_message(); }
  std::string error_text(int code) const override { return module_->error_text(code); }
  void set_history_listener(std::function<void(std::string_view)> listener) override {
    // The qualifier is essential: the bare name would find this method and recurse.
    xophost::set_history_listener(std::move(listener));
  }
  const Wave* find_wave(const std::string& name) const override { return xophost::find_wave(name); }
  bool kill_wave(const std::string& name) override { return xophost::kill_wave(name); }
  std::vector<std::string> take_touched_waves() override { return xophost::take_touched_waves(); }

 private:
  std::unique_ptr<Module> module_;
};

}  // namespace

std::unique_ptr<HostLink> load_module(const std::string& path) {
  std::unique_ptr<Module> module = Module::load(path);
  if (module->refused())
    throw std::runtime_error("the module " + path + " refused this host (XOPMain answered " +
                             std::to_string(module->main_result()) + ": " +
                             module->error_text(static_cast<int>(module->main_result())) + ")");
  return std::make_unique<ModuleLink>(std::move(module));
}

}  // namespace xophost::cli
