#include <windows.h>

#include <io.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "platform/files.h"
#include "support/module_test.h"
#include "support/pe_image.h"
#include "support/test_system.h"

namespace vardex_test {
namespace {

// A program's text output with its "\r\n" line ends as "\n".
std::string read_text(const std::filesystem::path& path) {
  std::string text;
  for (const char c : read_file(path.u8string())) {
    if (c == '\n' && !text.empty() && text.back() == '\r') text.pop_back();
    text += c;
  }
  return text;
}

// One argument as the C runtime's parser reads it back: quoted where it holds
// a blank or a quote, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring text = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, L'\\');
  return text + L"\"";
}

struct Closer {
  void operator()(HANDLE handle) const {
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
  }
};
using OwnedHandle = std::unique_ptr<void, Closer>;

OwnedHandle inheritable_file(const std::filesystem::path& path, bool forWriting) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return OwnedHandle(CreateFileW(
      path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
      &inherited, forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

std::vector<std::string> exported_names(const std::string& library) {
  return pe_exported_names(library);
}

bool descriptor_is_open(int descriptor) { return _get_osfhandle(descriptor) != -1; }

namespace {

// A handle on the file at `path` that lets others do only what `sharing` allows.
intptr_t holding_handle(const std::string& path, DWORD sharing) {
  const HANDLE handle = CreateFileW(std::filesystem::u8path(path).c_str(), GENERIC_READ, sharing,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return handle == INVALID_HANDLE_VALUE ? 0 : reinterpret_cast<intptr_t>(handle);
}

void let_go(intptr_t handle) {
  if (handle != 0) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace

SaveBlocker::SaveBlocker(const std::string& path)
    : former_(holding_handle(path, FILE_SHARE_READ)), inForce_(former_ != 0) {}

SaveBlocker::~SaveBlocker() { let_go(former_); }

bool saves_through_a_new_file(const std::string&) { return true; }

// A file another handle holds open without delete sharing cannot be replaced:
// the move is denied.
std::string blocked_save_reason(const std::string&) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, ERROR_ACCESS_DENIED, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message(text != nullptr ? text : "", length);
  LocalFree(text);
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return "could not put the new file in the file's place: " + message;
}

UnreadableFile::UnreadableFile(const std::string& path)
    : path_(path), holder_(holding_handle(path, 0)) {
  if (holder_ == 0) unavailable_ = "the file could not be held open";
}

UnreadableFile::~UnreadableFile() { let_go(holder_); }

std::filesystem::path path_of_descriptor(int descriptor) {
  const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
  std::wstring path(32768, L'\0');
  const DWORD length =
      GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
  path.resize(length < path.size() ? length : 0);
  if (path.compare(0, 4, L"\\\\?\\") == 0) path.erase(0, 4);  // the long-path prefix
  return std::filesystem::canonical(path);
}

std::string colon_path_of(const std::string& path) {
  const std::filesystem::path full = std::filesystem::u8path(path);
  std::string colon = full.root_name().u8string();  // "C:"
  const char* separator = "";
  for (const auto& part : full.relative_path()) {
    colon += separator + part.u8string();
    separator = ":";
  }
  return colon;
}

FileIdentity identity_of(const std::string& path) {
  const HANDLE file = CreateFileW(std::filesystem::u8path(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION facts{};
  const bool known = GetFileInformationByHandle(file, &facts);
  CloseHandle(file);
  if (!known) return {};
  return {(static_cast<uint64_t>(facts.nFileIndexHigh) << 32) | facts.nFileIndexLow,
          facts.nNumberOfLinks};
}

namespace {

// The Linux path of a Windows one under Wine; empty on Windows itself.
std::string linux_path_of(const std::string& path) {
  using Convert = char*(CDECL*)(LPCWSTR);
  // Through void*: GCC warns of a cast between unlike function types.
  const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (convert == nullptr) return {};
  char* converted = convert(std::filesystem::u8path(path).c_str());
  if (converted == nullptr) return {};
  const std::string text = converted;
  HeapFree(GetProcessHeap(), 0, converted);
  return text;
}

// Runs a script in the shell of the Linux system beneath Wine, in the folder
// `place`. Wine starts a Linux program as it starts a Windows one, but neither
// waits for it nor gives back its exit status: the script leaves a file `done`
// when it ends, which is waited for (a minute at most), and what it did is all
// there is to check.
void run_linux_shell(const std::string& place, const std::string& script) {
  const std::filesystem::path done = std::filesystem::u8path(place) / "done";
  std::filesystem::remove(done);
  run_program(std::filesystem::u8path(place), "Z:\\bin\\sh",
              {"-c", "PATH=/usr/sbin:/sbin:$PATH; cd '" + linux_path_of(place) + "' && (" + script +
                         "); touch done"},
              "");
  for (int wait = 0; wait < 3000 && !std::filesystem::exists(done); ++wait) Sleep(20);
}

}  // namespace

SmallFileSystem::SmallFileSystem(const std::string& place) : place_(place) {
  std::filesystem::create_directories(std::filesystem::u8path(root()));
  if (linux_path_of(place_).empty()) {
    unavailable_ = "a small file system is mounted only under Wine, by the Linux system beneath";
    return;
  }
  run_linux_shell(
      place_, "truncate -s 1M image && mkfs.ext2 -q -F -m 0 image && mount -o loop image mounted");
  ULARGE_INTEGER size{};
  if (!GetDiskFreeSpaceExW(std::filesystem::u8path(root()).c_str(), nullptr, &size, nullptr) ||
      size.QuadPart > (4u << 20))
    unavailable_ = "no ext2 image could be mounted on a loop device beneath Wine (only root can)";
}

SmallFileSystem::~SmallFileSystem() {
  if (!unavailable_) run_linux_shell(place_, "umount -l mounted");
}

// The C runtime's table has a fixed size.
FullDescriptorTable::FullDescriptorTable() {
  for (int taken; (taken = _dup(0)) >= 0;) taken_.push_back(taken);
}

FullDescriptorTable::~FullDescriptorTable() {
  for (const int taken : taken_) _close(taken);
}

bool FullDescriptorTable::full() const { return !taken_.empty() && _dup(0) < 0; }

const char* const kDeviceThatRefusesWrites = nullptr;

namespace {

// The system's message for `error` as the module gives it: Windows and Wine
// word them differently.
std::string system_message(DWORD error) {
  SetLastError(error);
  return vardex::platform::system_files().failure_text();
}

}  // namespace

const std::string kNoSuchFile = system_message(ERROR_FILE_NOT_FOUND);
const std::string kNoSuchFolder = system_message(ERROR_PATH_NOT_FOUND);
const std::string kIsAFolder = "An operation is not supported on a directory.";

const char* symbolic_links_unavailable() {
  return "Wine does not implement symbolic links (CreateSymbolicLinkW); the file attributes a "
         "Windows save keeps are checked by "
         "PlatformFilesTest.ReplacingAReadOnlyFileKeepsItReadOnly";
}

namespace {

std::string forward_slashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace

std::string libxml2_location_of(const std::string& path) { return forward_slashes(path); }
std::string location_in_document_of(const std::string& path) {
  return "file:///" + forward_slashes(path);
}

// Through the administrative share of its drive on the loopback address
// (\\127.0.0.1\C$\...), which Windows gives administrators and the suite's
// Wine prefix has (scripts/wine-run.sh). Not \\localhost: a file: URL of
// that host names this machine's own paths, no share.
std::string share_spelling_of(const std::string& path) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return "";
  const std::string onShare = "\\\\127.0.0.1\\" + path.substr(0, 1) + "$" + path.substr(2);
  std::error_code error;
  return std::filesystem::exists(std::filesystem::u8path(onShare), error) ? onShare : "";
}

const char* const kColonPathConversion = "GetNativePath";

const char* const kColonPathAboveItsVolume = nullptr;

const char* const kDocumentSavedUnreadably = nullptr;

ProgramRun run_program(const std::filesystem::path& folder, const std::string& program,
                       const std::vector<std::string>& arguments, const std::string& input) {
  std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
  std::wstring commandLine = quoted(std::filesystem::u8path(program).wstring());
  for (const std::string& argument : arguments)
    commandLine += L" " + quoted(std::filesystem::u8path(argument).wstring());
  const OwnedHandle in = inheritable_file(folder / "stdin.txt", false);
  const OwnedHandle out = inheritable_file(folder / "stdout.txt", true);
  const OwnedHandle err = inheritable_file(folder / "stderr.txt", true);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = out.get();
  startup.hStdError = err.get();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      folder.c_str(), &startup, &process))
    return {-1, "", ""};
  const OwnedHandle thread(process.hThread), running(process.hProcess);
  DWORD status = 0;
  const bool ended = WaitForSingleObject(running.get(), 60000) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(running.get(), &status);
  if (!ended) TerminateProcess(running.get(), 1);
  return {ended ? static_cast<int>(status) : -1, read_text(folder / "stdout.txt"),
          read_text(folder / "stderr.txt")};
}

// An empty value unsets a variable (_putenv_s).
EnvironmentVariable::EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
  if (const char* former = std::getenv(name)) {
    wasSet_ = true;
    former_ = former;
  }
  _putenv_s(name_.c_str(), value.c_str());
}

EnvironmentVariable::~EnvironmentVariable() {
  if (wasSet_) {
    _putenv_s(name_.c_str(), former_.c_str());
  } else {
    _putenv_s(name_.c_str(), "");
  }
}

}  // namespace vardex_test
