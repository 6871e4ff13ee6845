// Loads a module the way Igor does: open the library, call XOPMain with the
// host's record, ask for the function addresses, send messages, and call
// functions with parameter blocks laid out from the resource description.
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "entry_record.h"
#include "handles.h"
#include "system.h"
#include "xophost/host.h"

namespace xophost {
namespace {

// The limit send_message enforces, and the number of slots OwnRecord::send fills.
constexpr int kMaxItems = 8;

// One field of a parameter block: a double or a Handle, 8 bytes.
using Field = uint64_t;
static_assert(sizeof(double) == sizeof(Field) && sizeof(Handle) == sizeof(Field),
              "every block field is 8 bytes");

// Carries the bits over, not the numeric value: the double 1.0 becomes 0x3FF0000000000000, where a
// cast to Field would give 1. value_of is the way back.
template <typename T>
Field field_of(T value) {
  Field field = 0;
  std::memcpy(&field, &value, sizeof value);
  return field;
}

template <typename T>
T value_of(Field field) {
  T value;
  std::memcpy(&value, &field, sizeof value);
  return value;
}

// Lets a unique_ptr<char*> own a Handle, so that Module::call releases a string result even if
// copying it throws.
struct HandleReleaser {
  void operator()(Handle handle) const { detail::release_handle(handle); }
};

// The string argument Handles of one call until the module takes them over.
struct ArgumentHandles {
  // Whatever is still listed when the call is left gets released. Module::call empties the list
  // just before the function runs.
  std::vector<Handle> handles;
  ~ArgumentHandles() {
    for (Handle handle : handles) detail::release_handle(handle);
  }
};

// The stand-in host's own record, as src/host/XOP.h lays it out.
class OwnRecord final : public detail::EntryRecord {
 public:
  OwnRecord() { record_.hostVersion = settings().version; }
  // The module receives a pointer to a pointer, both inside this object, so the object must stay
  // where it is while the module holds the handle.
  void* handle() override { return &pointer_; }
  int64_t result() const override { return record_.result; }
  int64_t send(int message, const std::vector<int64_t>& items) override {
    if (record_.entry == nullptr) return 0;
    record_.message = message;
    record_.itemCount = static_cast<int32_t>(items.size());
    // Slots past the given items are zeroed, so nothing of an earlier, longer message remains in
    // them.
    for (int i = 0; i < kMaxItems; ++i)
      record_.items[i] = i < static_cast<int>(items.size()) ? items[i] : 0;
    // A handler that sets no result then answers 0, not the result of the message before.
    record_.result = 0;
    record_.entry();
    return record_.result;
  }

 private:
  XOPRecord record_{};
  XOPRecord* pointer_ = &record_;
};

}  // namespace

// Members are destroyed in reverse order, so the library goes before the record that its code was
// handed.
struct Module::State {
  std::unique_ptr<detail::EntryRecord> record;
  std::unique_ptr<detail::LoadedLibrary> library;
  Resources resources;
  int mainReturn = 0;
  int64_t mainResult = 0;
  std::map<int, void*> addresses;
  bool unloadSent = false;
};

Module::Module() : state_(std::make_unique<State>()) {}

std::string default_module_path() {
  return detail::running_program_folder() + detail::kPathSeparators[0] + VARDEX_DEFAULT_MODULE;
}

std::unique_ptr<Module> Module::load(const std::string& path, Interface how) {
  std::unique_ptr<Module> module(new Module());
  State& state = *module->state_;
  state.record =
      how == Interface::igor ? detail::igor_interface_record() : std::make_unique<OwnRecord>();
  state.resources = read_resources(resource_path_for(path));
  state.library = std::make_unique<detail::LoadedLibrary>(path);
  auto* xopMain = reinterpret_cast<MainFunction>(state.library->symbol("XOPMain"));
  if (xopMain == nullptr) throw std::runtime_error("module " + path + " has no XOPMain");
  return start(std::move(module), xopMain);
}

std::unique_ptr<Module> Module::link(MainFunction xopMain, const std::string& path) {
  std::unique_ptr<Module> module(new Module());
  module->state_->record = std::make_unique<OwnRecord>();
  module->state_->resources = read_resources(resource_path_for(path));
  return start(std::move(module), xopMain);
}

// The order matters. XOPMain comes first, because it is where the module can set the entry point
// that messages need. Its result is read next, because a later send overwrites it. A module that
// refused is returned as it is and gets no FUNCADDRS messages, so its address table stays empty.
std::unique_ptr<Module> Module::start(std::unique_ptr<Module> module, MainFunction xopMain) {
  State& state = *module->state_;
  state.mainReturn = xopMain(static_cast<XOPRecord**>(state.record->handle()));
  state.mainResult = state.record->result();
  if (module->refused()) return module;
  for (const FunctionInfo& function : state.resources.functions)
    state.addresses[function.index] =
        reinterpret_cast<void*>(module->send_message(FUNCADDRS, {function.index}));
  return module;
}

Module::~Module() {
  // A module that refused to load, or was already told to unload, gets no CLEANUP here.
  if (!refused() && !state_->unloadSent) unload_message();
}

bool Module::refused() const { return state_->mainReturn == 1; }
int Module::main_return() const { return state_->mainReturn; }
int64_t Module::main_result() const { return state_->mainResult; }
const Resources& Module::resources() const { return state_->resources; }

// Null covers both an index that was never asked for and one the module answered with 0.
void* Module::function_address(int index) const {
  const auto found = state_->addresses.find(index);
  return found == state_->addresses.end() ? nullptr : found->second;
}

int64_t Module::send_message(int message, const std::vector<int64_t>& items) {
  if (items.size() > kMaxItems) throw std::invalid_argument("a message carries at most 8 items");
  return state_->record->send(message, items);
}

int64_t Module::new_experiment() { return send_message(NEW); }

int64_t Module::unload_message() {
  if (state_->unloadSent) return 0;
  // Set before sending, so that CLEANUP is not sent a second time even if this send throws or
  // leads back here.
  state_->unloadSent = true;
  return send_message(CLEANUP);
}

int Module::call_block(int index, void* block) {
  void* address = function_address(index);
  if (address == nullptr)
    throw std::runtime_error("the module gave no address for function " + std::to_string(index));
  using ExternalFunction = int (*)(void*);
  return reinterpret_cast<ExternalFunction>(address)(block);
}

// Name, parameter count and kinds are all checked before a Handle is allocated. The arguments then
// go into one block of 8-byte fields, the function runs on it, and the result is read from the
// block's last field. The function's own code is returned in the outcome, not thrown.
CallOutcome Module::call(const std::string& name, const std::vector<Value>& args) {
  const FunctionInfo* function = state_->resources.find(name);
  if (function == nullptr) throw std::invalid_argument("the module has no function " + name);
  const size_t count = function->parameters.size();
  if (args.size() != count)
    throw std::invalid_argument(name + " takes " + std::to_string(count) + " parameters, not " +
                                std::to_string(args.size()));
  for (size_t i = 0; i < count; ++i) {
    if (kind_of(args[i]) != function->parameters[i])
      throw std::invalid_argument(name + ": parameter " + std::to_string(i + 1) + " must be a " +
                                  kind_name(function->parameters[i]));
  }

  // The last parameter first, then the result.
  std::vector<Field> block(count + 1, 0);
  ArgumentHandles arguments;
  for (size_t i = 0; i < count; ++i) {
    // With three parameters, args[0] goes to block[2], args[1] to block[1] and args[2] to
    // block[0]; block[3] is kept for the result.
    Field& field = block[count - 1 - i];
    if (const double* number = std::get_if<double>(&args[i])) {
      field = field_of(*number);
      continue;
    }
    // A null string travels as a null Handle, while an empty string gets a live Handle of size 0,
    // so the module can tell them apart.
    const auto& text = std::get<std::optional<std::string>>(args[i]);
    Handle handle = nullptr;
    if (text) {
      handle = new_handle_with(*text);
      if (handle == nullptr) throw std::bad_alloc();
      arguments.handles.push_back(handle);
    }
    field = field_of(handle);
  }
  // A number result the function never writes shows as NaN.
  block[count] =
      function->result == Kind::number ? field_of(std::nan("")) : field_of(Handle{nullptr});

  const int index = function->index;
  // call_block makes the same check, but only after the argument list has been emptied; a throw
  // there would leave the Handles without an owner.
  if (function_address(index) == nullptr)
    throw std::runtime_error("the module gave no address for " + name);
  // Emptying the vector drops the pointers without releasing the Handles, because only the
  // destructor does that.
  arguments.handles.clear();  // from here on the module owns them
  CallOutcome outcome;
  outcome.code = call_block(index, block.data());
  if (function->result == Kind::number) {
    outcome.result = value_of<double>(block[count]);
  } else {
    // The host owns a returned Handle: its bytes are copied out, then it is released at the end of
    // this block. A null Handle becomes a null string. This happens whatever code the function
    // returned.
    const std::unique_ptr<char*, HandleReleaser> result(value_of<Handle>(block[count]));
    outcome.result = result ? std::optional<std::string>(handle_bytes(result.get())) : std::nullopt;
  }
  return outcome;
}

// The module's own text wins over the host's for the same code. A code neither of them knows, say
// 9999, gives "Error 9999."
std::string Module::error_text(int code) const {
  const auto found = state_->resources.errors.find(code);
  if (found != state_->resources.errors.end()) return found->second.text;
  if (const char* text = host_error_text(code)) return text;
  return "Error " + std::to_string(code) + ".";
}

}  // namespace xophost
