// The file-system interface on Windows. Paths arrive as UTF-8 and go to the
// wide-character calls as UTF-16; text that is not UTF-8 names no file (it is
// never read in the ANSI code page instead). Files are opened sharing reading,
// writing and deletion, so that a file the module holds open can still be
// renamed and replaced.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/files.h"

namespace vardex {

namespace platform {

namespace system_calls {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The attributes a save keeps: what the file shows of its access and its
// place in listings and backups.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The UTF-16 form of a UTF-8 path; empty when the text is not UTF-8 (or empty).
std::wstring wide(const std::string& path) {
  if (path.empty()) return {};
  const int size = static_cast<int>(path.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, text.data(), length);
  return text;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

HANDLE handle_of(intptr_t native) { return reinterpret_cast<HANDLE>(native); }
intptr_t native_of(HANDLE handle) { return reinterpret_cast<intptr_t>(handle); }

// Opens an existing file (or, with FILE_FLAG_BACKUP_SEMANTICS, a folder) by
// its UTF-8 path; INVALID_HANDLE_VALUE when it cannot.
HANDLE open_existing(const std::string& path, DWORD access, DWORD flags = 0) {
  const std::wstring name = wide(path);
  if (name.empty()) {
    SetLastError(ERROR_INVALID_NAME);  // for failure_text: no name the system could take
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileW(name.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

// A handle for looking at a file (or, with `access`, at its attributes),
// closed when it goes; with FILE_FLAG_OPEN_REPARSE_POINT among `flags`, at a
// symbolic link itself.
struct Looking {
  explicit Looking(const std::string& path, DWORD flags = FILE_FLAG_BACKUP_SEMANTICS,
                   DWORD access = 0)
      : handle(open_existing(path, access, flags)) {}
  ~Looking() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  Looking(const Looking&) = delete;
  Looking& operator=(const Looking&) = delete;
  HANDLE handle;
};

// Where the name in a path begins: after its last separator (a backslash or
// "/"), or after a drive's colon ("C:name"); 0 when the path is a name alone.
size_t name_start(const std::string& path) {
  const size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos) return separator + 1;
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

std::optional<FILE_BASIC_INFO> basic_info(HANDLE handle) {
  FILE_BASIC_INFO info{};
  if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &info, sizeof info)) return std::nullopt;
  return info;
}

bool set_attributes(HANDLE handle, DWORD attributes) {
  std::optional<FILE_BASIC_INFO> info = basic_info(handle);
  if (!info) return false;
  // Zero leaves a field as it is, so "no attributes" is written as NORMAL.
  info->FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(handle, FileBasicInfo, &*info, sizeof *info) != 0;
}

// Six letters and digits that no other save is likely to draw at once.
std::string random_part() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 draw{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string part(6, ' ');
  for (char& c : part) c = kLetters[pick(draw)];
  return part;
}

}  // namespace

void close_file(File::Native file) { CloseHandle(handle_of(file)); }

bool write_all(File::Native file, const char* bytes, size_t count) {
  while (count > 0) {
    const DWORD chunk = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
    DWORD written = 0;
    if (!WriteFile(handle_of(file), bytes, chunk, &written, nullptr) || written == 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
}

long read_some(File::Native file, char* bytes, size_t count) {
  const DWORD chunk = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
  DWORD got = 0;
  if (!ReadFile(handle_of(file), bytes, chunk, &got, nullptr)) return -1;
  return static_cast<long>(got);
}

bool rewind(File::Native file) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(handle_of(file), start, nullptr, FILE_BEGIN) != 0;
}

bool sync(File::Native file) { return FlushFileBuffers(handle_of(file)) != 0; }

namespace {

std::optional<FILE_STANDARD_INFO> standard_info(HANDLE file) {
  FILE_STANDARD_INFO info{};
  if (!GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info))
    return std::nullopt;
  return info;
}

// Where the file system allocates nothing ahead (Wine has no such call),
// zeros written from the file's end up to `size` and flushed are the proof of
// room. The position is put back.
bool write_room(HANDLE file, uint64_t end, uint64_t size) {
  LARGE_INTEGER here{}, none{};
  if (!SetFilePointerEx(file, none, &here, FILE_CURRENT)) return false;
  const std::vector<char> zeros(static_cast<size_t>(std::min<uint64_t>(size - end, 1 << 16)));
  bool written = true;
  for (uint64_t at = end; written && at < size;) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(at);
    place.OffsetHigh = static_cast<DWORD>(at >> 32);
    const DWORD count = static_cast<DWORD>(std::min<uint64_t>(size - at, zeros.size()));
    DWORD done = 0;
    written = WriteFile(file, zeros.data(), count, &done, &place) && done > 0;
    at += done;
  }
  return SetFilePointerEx(file, here, nullptr, FILE_BEGIN) && written && FlushFileBuffers(file);
}

}  // namespace

bool reserve(File::Native native, uint64_t size) {
  const HANDLE file = handle_of(native);
  const std::optional<FILE_STANDARD_INFO> before = standard_info(file);
  if (!before) return false;
  // An allocation below the file's size would cut the file: only growth is
  // reserved.
  const uint64_t end = static_cast<uint64_t>(before->EndOfFile.QuadPart);
  if (size <= end) return true;
  FILE_ALLOCATION_INFO allocation{};
  allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation)) {
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return false;
  }
  // Confirmed by what the file system says the file now holds, whatever the
  // call answered.
  const std::optional<FILE_STANDARD_INFO> after = standard_info(file);
  if (after && static_cast<uint64_t>(after->AllocationSize.QuadPart) >= size) return true;
  return write_room(file, end, size);
}

bool truncate(File::Native file, uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return SetFileInformationByHandle(handle_of(file), FileEndOfFileInfo, &end, sizeof end) != 0;
}

bool take_owner(File::Native file, uint32_t, uint32_t) { return true; }

bool take_mode(File::Native file, uint32_t mode) {
  return set_attributes(handle_of(file), static_cast<DWORD>(mode) & kKeptAttributes);
}

bool take_extended_attributes_of(File::Native file, const std::string&, const FileFacts&) {
  return true;
}

std::optional<FileFacts> facts_of(const std::string& path) {
  const Looking file(path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (file.handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.handle, &info))
    return std::nullopt;
  FileFacts facts;
  facts.regular = GetFileType(file.handle) == FILE_TYPE_DISK &&
                  (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  facts.links = info.nNumberOfLinks;
  facts.size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  facts.mode = info.dwFileAttributes & kKeptAttributes;
  facts.nothingHidden = true;
  return facts;
}

namespace {

// A path without the prefix the system puts before it (\\?\ before a final
// path, \??\ before a link's target), a share's UNC\ after it becoming \\.
std::wstring without_prefix(std::wstring path, const std::wstring& prefix) {
  if (path.compare(0, prefix.size(), prefix) != 0) return path;
  path.erase(0, prefix.size());
  if (path.compare(0, 4, L"UNC\\") == 0) path.replace(0, 4, L"\\\\");
  return path;
}

// A symbolic link's reparse data, as REPARSE_DATA_BUFFER in the driver kit's
// ntifs.h lays it out (the user-mode headers lack it).
struct SymbolicLinkData {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;  // in bytes, into names
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
  ULONG flags;
  WCHAR names[1];
};

// A file or a device (NUL, COM1). A named pipe's writes wait for its reader.
bool file_or_device(HANDLE handle) {
  const DWORD type = GetFileType(handle);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_CHAR;
}

}  // namespace

std::optional<std::string> real_path(const std::string& path) {
  const Looking file(path);
  if (file.handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD length = 0;
  // A length the buffer cannot hold is the room needed, with the terminator.
  while ((length = GetFinalPathNameByHandleW(file.handle, resolved.data(),
                                             static_cast<DWORD>(resolved.size()), 0)) >=
         resolved.size())
    resolved.resize(length);
  if (length == 0) return path;
  resolved.resize(length);
  // The module's paths do not begin \\?\ as the answer does.
  const std::string text = utf8(without_prefix(resolved, L"\\\\?\\"));
  return text.empty() ? path : text;
}

bool same_file(const std::string& a, const std::string& b) {
  const Looking first(a);
  const Looking second(b);
  BY_HANDLE_FILE_INFORMATION one{};
  BY_HANDLE_FILE_INFORMATION two{};
  return first.handle != INVALID_HANDLE_VALUE && second.handle != INVALID_HANDLE_VALUE &&
         GetFileInformationByHandle(first.handle, &one) &&
         GetFileInformationByHandle(second.handle, &two) &&
         one.dwVolumeSerialNumber == two.dwVolumeSerialNumber &&
         one.nFileIndexHigh == two.nFileIndexHigh && one.nFileIndexLow == two.nFileIndexLow;
}

std::optional<std::string> link_target(const std::string& path) {
  const Looking link(path, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
  if (link.handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  if (!DeviceIoControl(link.handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                       static_cast<DWORD>(data.size()), &size, nullptr))
    return std::nullopt;
  const auto* reparse = reinterpret_cast<const SymbolicLinkData*>(data.data());
  const size_t names = offsetof(SymbolicLinkData, names);
  if (size < names || reparse->tag != IO_REPARSE_TAG_SYMLINK ||
      names + reparse->substituteOffset + reparse->substituteLength > size)
    return std::nullopt;
  const std::wstring target(reparse->names + reparse->substituteOffset / sizeof(WCHAR),
                            reparse->substituteLength / sizeof(WCHAR));
  const std::string text = utf8(without_prefix(target, L"\\??\\"));
  if (text.empty()) return std::nullopt;
  return reparse->flags & SYMLINK_FLAG_RELATIVE ? path.substr(0, name_start(path)) + text : text;
}

bool new_file_beside(const std::string& target, NewFileBeside& made) {
  const size_t name = name_start(target);
  const std::string stem = target.substr(0, name) + ".vardex-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = stem + random_part();
    const std::wstring wideName = wide(candidate);
    if (wideName.empty()) return false;
    const HANDLE opened =
        CreateFileW(wideName.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (opened != INVALID_HANDLE_VALUE) {
      made.file = File(native_of(opened));
      made.path = candidate;
      return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    made.folderRefused = error == ERROR_ACCESS_DENIED;
    return false;
  }
  return false;
}

namespace {

// ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack.
constexpr DWORD kDirectoryNotSupported = 336;

// An existing file or device opened with `access`; INVALID_HANDLE_VALUE for
// anything else.
HANDLE open_file_or_device(const std::string& path, DWORD access) {
  // A folder does not open without backup semantics, and the system then
  // says only that access is denied; failure_text says what it is.
  const HANDLE opened = open_existing(path, access);
  if (opened == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      SetLastError(kDirectoryNotSupported);
  }
  if (opened != INVALID_HANDLE_VALUE && !file_or_device(opened)) {
    CloseHandle(opened);
    SetLastError(ERROR_BAD_FILE_TYPE);
    return INVALID_HANDLE_VALUE;
  }
  return opened;
}

}  // namespace

File open_for_reading(const std::string& path) {
  return File(native_of(open_file_or_device(path, GENERIC_READ)));
}

File open_for_writing(const std::string& path) {
  return File(native_of(open_file_or_device(path, GENERIC_WRITE)));
}

namespace {

// Clears a file's read-only attribute; answers what it had, or
// INVALID_FILE_ATTRIBUTES when it had no such attribute to clear.
DWORD clear_read_only(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0)
    return INVALID_FILE_ATTRIBUTES;
  return SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)
             ? attributes
             : INVALID_FILE_ATTRIBUTES;
}

void restore(const std::wstring& name, DWORD attributes) {
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(name.c_str(), attributes);
}

}  // namespace

// Windows neither replaces a read-only file nor, everywhere, moves one: both
// stop being read-only for the move, and the file moved is read-only again
// after it when it was before. The moved file's attributes are read and put
// back through a handle, which follows it to its new name: by name they are
// not its own (Wine shows a name that begins with a dot, as the new file's
// does, as hidden).
bool move_over(const std::string& from, const std::string& to) {
  const std::wstring source = wide(from);
  const std::wstring target = wide(to);
  const Looking moving(from, 0, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES);
  const std::optional<FILE_BASIC_INFO> own =
      moving.handle != INVALID_HANDLE_VALUE ? basic_info(moving.handle) : std::nullopt;
  if (source.empty() || target.empty() || !own) return false;
  const DWORD attributes = own->FileAttributes;
  const bool lifted = (attributes & FILE_ATTRIBUTE_READONLY) &&
                      set_attributes(moving.handle, attributes & ~FILE_ATTRIBUTE_READONLY);
  const DWORD replaced = clear_read_only(target);
  const bool placed = MoveFileExW(source.c_str(), target.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  const DWORD error = GetLastError();  // why the move failed, not the restoring
  if (lifted) set_attributes(moving.handle, attributes);
  if (placed) return true;
  restore(target, replaced);
  SetLastError(error);
  return false;
}

void remove_file(const std::string& path) {
  const std::wstring name = wide(path);
  if (name.empty()) return;
  // A read-only file is not deleted: it stops being read-only first.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  DeleteFileW(name.c_str());
}

std::string failure_text() {
  const DWORD error = GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, &LocalFree);
  std::wstring message(text != nullptr ? text : L"", length);
  // The system's messages end with a line end, which a reason line has not.
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
    message.pop_back();
  // Wine has no text for the code a folder is refused with here.
  if (message.empty() && error == kDirectoryNotSupported)
    return "An operation is not supported on a directory.";
  return message.empty() ? "error " + std::to_string(error) : utf8(message);
}

uint32_t mode_for_new_files() { return FILE_ATTRIBUTE_ARCHIVE; }

// The file ID is a C runtime descriptor number (the host's streams are the C
// runtime's), so the placeholder is one too: the null device.
int hold_number(int number) {
  const int placeholder = _wopen(L"NUL", _O_RDONLY | _O_NOINHERIT);
  if (placeholder < 0) return -1;
  if (number < 0 || placeholder == number) return placeholder;
  const int held = _dup2(placeholder, number);
  _close(placeholder);
  return held == 0 ? number : -1;
}

void release_number(int number) {
  if (number >= 0) _close(number);
}

}  // namespace system_calls

bool backslash_separates_names() { return true; }

bool is_relative(const std::string& path) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return false;
  return !(path.size() >= 3 && path[1] == ':' && separator(path[2]));
}

std::string described_path(const std::string& path) {
  if (path.empty()) return "(no file name)";
  if (!is_relative(path)) return path;
  const std::wstring name = system_calls::wide(path);
  const DWORD length = name.empty() ? 0 : GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  std::wstring full(length, L'\0');
  if (length == 0 || GetFullPathNameW(name.c_str(), length, full.data(), nullptr) + 1 != length)
    return path + " (relative to the current folder)";
  full.pop_back();  // the terminator
  return path + " (relative to the current folder, so " + system_calls::utf8(full) + ")";
}

// GetNativePath has made any colon path a Windows one; a colon left is a
// drive's (C:\data\x.xml), never an HFS separator.
int system_path(const char* nativePath, char systemPath[MAX_PATH_LEN + 1]) {
  std::memcpy(systemPath, nativePath, std::strlen(nativePath) + 1);
  return 0;
}

// A Windows process has no limit on the size of the files it writes.
struct WritesPastTheSizeLimitFail::Former {};
WritesPastTheSizeLimitFail::WritesPastTheSizeLimitFail() = default;
WritesPastTheSizeLimitFail::~WritesPastTheSizeLimitFail() = default;

}  // namespace platform

}  // namespace vardex
