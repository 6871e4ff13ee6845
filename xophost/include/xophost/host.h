// The stand-in host's own interface, for the command-line program and the
// tests: its history, handles, waves, settings, fault injection, and the
// loader that brings a module in the way Igor does. The host operations the
// module calls are declared in the module's src/host/XOP.h and defined by this
// library with C linkage.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/XOP.h"

namespace xophost {

// ---- Settings ------------------------------------------------------------
struct Settings {
  int version = 910;                        // the version record given to XOPInit
  std::string bootVolume = "Macintosh HD";  // the HFS volume that maps to "/"
};
Settings& settings();

// Empties the history, the data folder, the faults and the call counts, and
// restores the default settings. Live handles are left alone.
void reset();

// The host's own codes for misuse of its operations (below 10000, like every
// host code), beside the ones in host/XOP.h. Texts: host_error_text().
enum HostMisuseCode : int {
  BAD_HOST_ARGUMENT = 330,  // a required pointer is null, or a mode is unknown
  NO_SUCH_WAVE = 331,       // the wave is not in the data folder (or was replaced)
  WAVE_NAME_IN_USE = 332,   // a wave of that name exists and overwrite is off
  BAD_WAVE_NAME = 333,
  UNSUPPORTED_WAVE_TYPE = 334,  // the stand-in keeps text waves and NT_FP64 waves only
  BAD_DIMENSION_SIZES = 335,    // a negative size, or more points than memory can index
  INDEX_OUT_OF_RANGE = 336,
  BAD_TEXT_DATA = 337,                // a mode-2 text block whose offsets do not fit its size
  TEXT_ACCESS_ON_NUMERIC_WAVE = 413,  // Igor's code: a text operation on a numeric wave
};

// The text of one of the host's own codes (those of host/XOP.h and the ones
// above); null otherwise.
const char* host_error_text(int code);

// ---- Names ---------------------------------------------------------------
// Igor matches names (of waves, variables, functions, and volumes in paths)
// without regard to the case of ASCII letters; every other byte must be equal.
bool same_name(const std::string& a, const std::string& b);
// `name` with its ASCII letters in lower case: names that same_name matches
// have equal keys.
std::string name_key(const std::string& name);

// ---- History -------------------------------------------------------------
// Each XOPNotice call is one entry, its text unchanged: a copy of every entry.
std::vector<std::string> history();
void clear_history();
// Called with each entry as it is appended (the command-line host prints
// them); the text is the history's own, valid until the history is cleared.
void set_history_listener(std::function<void(std::string_view)> listener);

// ---- Handles -------------------------------------------------------------
size_t live_handle_count();
Handle new_handle_with(const std::string& bytes);  // null on failure
std::string handle_bytes(Handle handle);           // empty for null

// ---- Fault injection -----------------------------------------------------
// The `nth` call (1 = the next one) of host operation `operation` (its toolkit
// name, e.g. "WMNewHandle", "MDMakeWave", "XOPCloseFile") from now on fails with
// `code`. Several faults may be armed at once.
void fail_call(const std::string& operation, int nth, int code);
void clear_faults();
// Calls of `operation` since the last reset().
long call_count(const std::string& operation);

// ---- Waves in the current data folder ------------------------------------
class Wave {
 public:
  virtual ~Wave() = default;
  virtual const std::string& name() const = 0;
  virtual int type() const = 0;
  // Sizes of the dimensions, zero beyond the last one in use (the stand-in's
  // waves have at most four of the MAX_DIMENSIONS).
  virtual std::array<CountInt, MAX_DIMENSIONS> dimensions() const = 0;
  virtual CountInt points() const = 0;
  // A copy of the cell's text.
  virtual std::string cell(IndexInt row, IndexInt column = 0, IndexInt layer = 0,
                           IndexInt chunk = 0) const = 0;
  // Every cell's text in Igor's order: rows fastest, then columns, layers,
  // chunks. None for a numeric wave.
  virtual std::vector<std::string> cells_column_major() const = 0;
  // A numeric wave's points in the same order; none for a text wave.
  virtual const std::vector<double>& numbers() const {
    static const std::vector<double> none;
    return none;
  }
};

// Waves are found by name as same_name matches names.
const Wave* find_wave(const std::string& name);
bool kill_wave(const std::string& name);
std::vector<std::string> wave_names();  // in the order they were made
void clear_data_folder();
// Names of the waves made or changed since the last call, in first-touched order.
std::vector<std::string> take_touched_waves();

// ---- Module loading ------------------------------------------------------
enum class Kind { number, string };
// "number" or "string", as the resource description writes a kind.
const char* kind_name(Kind kind);

struct FunctionInfo {
  int index;
  std::string name;
  std::vector<Kind> parameters;  // in Igor's order
  Kind result;
  // From the function's help record: for users, not for calls.
  std::vector<std::string> parameterNames;  // in Igor's order; none without a help record
  std::string summary;                      // one line on what it does
};

struct ErrorText {
  std::string name;
  std::string text;
};

// What the host reads from the resource description beside a module.
struct Resources {
  std::vector<FunctionInfo> functions;
  std::map<int, ErrorText> errors;
  const FunctionInfo* find(const std::string& name) const;  // exact name; null if none
};
// Throws std::runtime_error with a message when the file is missing or malformed.
Resources read_resources(const std::string& path);

// An argument or result: a number, a string, or Igor's null string (nullopt).
using Value = std::variant<double, std::optional<std::string>>;
Kind kind_of(const Value& value);

struct CallOutcome {
  int code = 0;
  Value result;
};

// The module the build made for the interface this host speaks (vardex.xop,
// or Vardex64.xop where the host speaks Igor's), beside the running program.
std::string default_module_path();
// The resource description that belongs to a module file.
std::string resource_path_for(const std::string& modulePath);

// How the host talks to a module: through its own record (src/host/XOP.h),
// for a module built on that header, or as Igor does, through the IORec
// record and its callbacks, for a module linked with the XOP Toolkit's
// XOPSupport (a host built with the toolkit only).
enum class Interface { stand_in, igor };
// Igor's where the host was built with the XOP Toolkit, its own otherwise.
Interface default_interface();

class Module {
 public:
  // Opens the shared library, reads its resources, calls XOPMain with a record
  // holding settings().version and, unless the module refuses the host (XOPMain
  // returns 1), asks for each function's address with message 15. Throws
  // std::runtime_error when the library or its resources cannot be loaded, or
  // `how` is an interface this host was built without.
  static std::unique_ptr<Module> load(const std::string& path, Interface how = default_interface());
  // The same for a module linked into the calling program, through the host's
  // own record, with the resources of the library at `path`: a test reaches
  // the module's copy of its libraries this way (libxml2's allocator, say),
  // which a loaded library keeps to itself.
  // XOPMain's own type, so that the call is made through a pointer of the
  // function's type (clang's -fsanitize=function checks it).
  using MainFunction = int (*)(XOPRecord** record);
  static std::unique_ptr<Module> link(MainFunction xopMain, const std::string& path);
  // Sends message 12 (unless already sent) and unloads.
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  bool refused() const;
  int main_return() const;      // what XOPMain returned
  int64_t main_result() const;  // what it gave SetXOPResult
  const Resources& resources() const;
  void* function_address(int index) const;  // as message 15 answered

  // Sends a message to XOPEntry and returns its answer.
  int64_t send_message(int message, const std::vector<int64_t>& items = {});
  int64_t new_experiment();  // message 4
  int64_t unload_message();  // message 12; later calls of it send nothing

  // Calls a function by name with a real parameter block (the last parameter
  // first, 8 bytes a field, then the result). String arguments travel in new
  // Handles that the module owns. A string result's Handle is taken over and
  // disposed of by the host. Throws std::invalid_argument naming the function
  // and the parameter when the arguments do not fit its parameter kinds.
  CallOutcome call(const std::string& name, const std::vector<Value>& args);
  // Calls function `index` with a block the caller laid out.
  int call_block(int index, void* block);

  // The text for a code: the module's from its resources, the host's own for
  // the host's codes, or a generic text.
  std::string error_text(int code) const;

 private:
  Module();
  static std::unique_ptr<Module> start(std::unique_ptr<Module> module, MainFunction xopMain);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace xophost
