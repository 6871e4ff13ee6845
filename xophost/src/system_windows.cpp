// The host on Windows, where it follows Igor for Windows: colon paths are
// turned into Windows paths, and every path reaches the system as UTF-16.
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "path_conversion.h"
#include "system.h"

namespace xophost::detail {
namespace {

// UTF-8 as UTF-16; false for bytes that are not UTF-8.
bool wide_from_utf8(const std::string& text, std::wstring* wide) {
  wide->clear();
  if (text.empty()) return true;
  const int size = static_cast<int>(text.size());
  // This first call only measures. MB_ERR_INVALID_CHARS makes bytes that are not UTF-8 fail with 0
  // instead of being replaced, which the caller sees as false.
  const int count =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (count <= 0) return false;
  wide->resize(static_cast<size_t>(count));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide->data(), count);
  return true;
}

// `count` leaves out any closing NUL, so none ends up in the text; a failed conversion gives an
// empty string.
std::string utf8_from_wide(const wchar_t* wide, int count) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, count, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, wide, count, text.data(), size, nullptr, nullptr);
  return text;
}

std::string system_message(DWORD error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the function stores the address of its own buffer in `text`, hence the
  // cast, and LocalFree must release it. IGNORE_INSERTS leaves placeholders such as %1 alone, as
  // no arguments are passed for them.
  const DWORD count = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = count > 0 ? utf8_from_wide(text, static_cast<int>(count)) : "";
  LocalFree(text);
  // System messages usually end in a line break, which would split the error text they are put
  // into.
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : message;
}

}  // namespace

LoadedLibrary::LoadedLibrary(const std::string& path) : library_(nullptr) {
  std::wstring wide;
  if (!wide_from_utf8(path, &wide))
    throw std::runtime_error("cannot load module " + path + ": the path is not UTF-8");
  // The loader wants backslashes between the folders of a path.
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  library_ = LoadLibraryW(wide.c_str());
  if (library_ == nullptr)
    throw std::runtime_error("cannot load module " + path + ": " + system_message(GetLastError()));
}

// Runs only after the constructor succeeded, since a throwing constructor leaves no object, so the
// handle is not null here.
LoadedLibrary::~LoadedLibrary() { FreeLibrary(static_cast<HMODULE>(library_)); }

void* LoadedLibrary::symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library_), name));
}

std::string running_program_folder() {
  std::vector<wchar_t> self(MAX_PATH);
  DWORD length;
  // A result equal to the buffer's size means the path was cut short, so the buffer doubles, from
  // 260 to 520 and on, until the path fits with room to spare.
  while ((length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
         self.size())
    self.resize(self.size() * 2);
  if (length == 0) throw std::runtime_error("cannot find the running program");
  std::string path = utf8_from_wide(self.data(), static_cast<int>(length));
  return path.erase(path.find_last_of("\\/"));
}

const char* const kPathSeparators = "\\/";

FILE* open_stream(const std::string& path, bool forWriting) {
  std::wstring wide;
  // A path that is not UTF-8 is answered like a file that cannot be opened, so callers have one
  // failure to handle.
  if (!wide_from_utf8(path, &wide)) return nullptr;
  return _wfopen(wide.c_str(), forWriting ? L"wb" : L"rb");
}

int native_path(const std::string& path, std::string* out) {
  return windows_path_from_colon(path, out);
}

// Igor for Windows opens the path as it is given: a native path.
int path_to_open(const std::string& path, std::string* out) {
  *out = path;
  return 0;
}

}  // namespace xophost::detail
