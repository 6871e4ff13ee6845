// Igor's binary interface, as the XOP Toolkit's XOP.h lays it out: the IORec
// record handed to XOPMain, the callback procedure in it through which
// XOPSupport reaches Igor, and Igor64.exe, whose routines the module imports.
// Every callback the module's functions make is answered from the host's
// state (host_services.h); any other is refused loudly.
#include <windows.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "XOPStandardHeaders.h"
#include "igor/host_services.h"
#include "src/entry_record.h"

namespace xophost::detail {
namespace {

// One callback: its message and parameters, in either of the forms
// XOPSupport sends them. Before XOPInit switches to the thread-safe method
// the parameters are the record's items; after, an XOPCallRec carries them.
struct Callback {
  int message;
  const XOPIORecParam* parameters;
  int count;
};

template <typename T>
T parameter(const Callback& call, int index) {
  return (T)call.parameters[index];  // a pointer or an integer, as XOPSupport cast it
}

XOPIORecResult answer(const Callback& call) {
  using namespace xophost::igor;
  // The parameters each message needs, then the answer.
  const auto needs = [&](int count) { return call.count >= count; };
  switch (call.message) {
    case GET_IGOR_VERSION:  // 1000 times the version, as Igor gives it
      if (!needs(1)) break;
      *parameter<int*>(call, 0) = host_version() * 10;
      return 0;
    case SET_IGOR_CALLBACK_METHOD:  // 1: the thread-safe method, with XOPCallRec
      if (!needs(1) || parameter<int>(call, 0) != 1) break;
      return 0;
    case GET_IGOR_INTERNAL_INFO:
      // Igor for Windows leaves the table of its memory routines empty, so
      // XOPSupport uses the Handle routines Igor64.exe exports.
      if (!needs(1) || std::strcmp(parameter<const char*>(call, 0), "WMMemoryFunctions") != 0)
        break;
      return 0;
    case NOTICE:
      if (!needs(1)) break;
      notice(parameter<const char*>(call, 0));
      return 0;
    case MD_MAKEWAVE:
      if (!needs(6)) break;
      return make_wave(parameter<IgorWave*>(call, 0), parameter<const char*>(call, 1),
                       parameter<void*>(call, 2), parameter<int64_t*>(call, 3),
                       parameter<int>(call, 4), parameter<int>(call, 5));
    case MD_GETWAVEDIMENSIONS:
      if (!needs(3)) break;
      return wave_dimensions(parameter<IgorWave>(call, 0), parameter<int*>(call, 1),
                             parameter<int64_t*>(call, 2));
    case MD_CHANGEWAVE:
      if (!needs(3)) break;
      return change_wave(parameter<IgorWave>(call, 0), parameter<int>(call, 1),
                         parameter<int64_t*>(call, 2));
    case MD_SETTEXTWAVEPOINTVALUE:
      if (!needs(3)) break;
      return set_text_point(parameter<IgorWave>(call, 0), parameter<int64_t*>(call, 1),
                            parameter<Bytes>(call, 2));
    case MD_GETTEXTWAVEPOINTVALUE:
      if (!needs(3)) break;
      return get_text_point(parameter<IgorWave>(call, 0), parameter<int64_t*>(call, 1),
                            parameter<Bytes>(call, 2));
    case GET_TEXT_WAVE_DATA:
      if (!needs(3)) break;
      return get_text_data(parameter<IgorWave>(call, 0), parameter<int>(call, 1),
                           parameter<Bytes*>(call, 2));
    case SET_TEXT_WAVE_DATA:
      if (!needs(3)) break;
      return set_text_data(parameter<IgorWave>(call, 0), parameter<int>(call, 1),
                           parameter<Bytes>(call, 2));
    case WAVEMODIFIED:
      if (!needs(1)) break;
      return wave_modified(parameter<IgorWave>(call, 0));
    case WAVEDATA:  // the address of a numeric wave's points
      if (!needs(1)) break;
      return reinterpret_cast<XOPIORecResult>(wave_data(parameter<IgorWave>(call, 0)));
    case MAC_TO_WIN_PATH:  // GetNativePath on Windows
      if (!needs(1)) break;
      return windows_path_in_place(parameter<char*>(call, 0));
    default: break;
  }
  return refused_callback(call.message, call.count);
}

// The handles of the records alive, by which the callback tells its two
// forms apart. At namespace scope: a function's own static would pull a lock
// from winpthread into the host's DLL, which exports every symbol it holds.
std::unordered_set<void*> liveHandles;

// The IORec with room for NUM_IOREC_ITEMS items, as Igor makes it.
class IgorRecord final : public EntryRecord {
 public:
  IgorRecord() : storage_(kRecordBytes / sizeof(XOPIORecParam) + 1, 0) {
    std::memset(storage_.data(), 0, storage_.size() * sizeof(XOPIORecParam));
    record_ = reinterpret_cast<IORec*>(storage_.data());
    record_->callBackProc = &IgorRecord::callback;
    pointer_ = record_;
    liveHandles.insert(handle());
    igor_ = LoadLibraryW((program_folder() + L"\\Igor64.exe").c_str());
    if (igor_ == nullptr)
      throw std::runtime_error(
          "cannot load Igor64.exe from the host's folder: the module imports "
          "Igor's routines from it");
  }
  ~IgorRecord() override {
    liveHandles.erase(handle());
    FreeLibrary(igor_);
  }
  IgorRecord(const IgorRecord&) = delete;
  IgorRecord& operator=(const IgorRecord&) = delete;

  void* handle() override { return &pointer_; }
  int64_t result() const override { return record_->result; }

  int64_t send(int message, const std::vector<int64_t>& items) override {
    if (record_->XOPEntry == nullptr) return 0;
    if (items.size() > NUM_IOREC_ITEMS) throw std::invalid_argument("too many items for an IORec");
    record_->message = static_cast<short>(message);
    record_->numItems = static_cast<short>(items.size());
    for (size_t i = 0; i < items.size(); ++i) record_->items[i] = items[i];
    record_->result = 0;
    record_->XOPEntry();
    return record_->result;
  }

 private:
  static constexpr size_t kRecordBytes =
      offsetof(IORec, items) + NUM_IOREC_ITEMS * sizeof(XOPIORecParam);

  static std::wstring program_folder() {
    std::vector<wchar_t> self(MAX_PATH);
    DWORD length;
    while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
           self.size())
      self.resize(self.size() * 2);
    std::wstring path(self.data(), length);
    return path.substr(0, path.find_last_of(L"\\/"));
  }

  // The callback procedure: its parameter is a record's handle (before the
  // thread-safe method) or an XOPCallRec.
  static void callback(void* parameter) {
    if (liveHandles.count(parameter) != 0) {
      IORec* record = *static_cast<IORecHandle>(parameter);
      record->result = answer({record->message, record->items, record->numItems});
      return;
    }
    auto* call = static_cast<XOPCallRec*>(parameter);
    call->result = call->version == kXOPCallRecVersion
                       ? answer({static_cast<int>(call->message), call->parametersP,
                                 static_cast<int>(call->numParameters)})
                       : igor::refused_callback(-1, 0);
  }

  std::vector<XOPIORecParam> storage_;
  IORec* record_ = nullptr;
  IORec* pointer_ = nullptr;
  HMODULE igor_ = nullptr;
};

}  // namespace

std::unique_ptr<EntryRecord> igor_interface_record() { return std::make_unique<IgorRecord>(); }

}  // namespace xophost::detail
