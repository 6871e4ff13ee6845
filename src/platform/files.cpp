// Every file-system call of the module, passed to the table in place: the
// system's own (its operations in files_posix.cpp or files_windows.cpp)
// unless a test has put another there.
#include "platform/files.h"

#include <type_traits>

namespace vardex {

namespace platform {

// The system's own operations, one for each entry of the table and of its
// type: files_posix.cpp or files_windows.cpp defines them.
namespace system_calls {
// Removing the pointer from a table entry's type leaves a plain function type, so each of these
// lines declares a function with exactly the signature its entry needs. If a system's file defines
// one with other parameter types, that is a different overload, and the one declared here stays
// undefined when the module is linked.
std::remove_pointer_t<decltype(FileOperations::facts_of)> facts_of;
std::remove_pointer_t<decltype(FileOperations::real_path)> real_path;
std::remove_pointer_t<decltype(FileOperations::link_target)> link_target;
std::remove_pointer_t<decltype(FileOperations::same_file)> same_file;
std::remove_pointer_t<decltype(FileOperations::new_file_beside)> new_file_beside;
std::remove_pointer_t<decltype(FileOperations::open_for_reading)> open_for_reading;
std::remove_pointer_t<decltype(FileOperations::open_for_writing)> open_for_writing;
std::remove_pointer_t<decltype(FileOperations::move_over)> move_over;
std::remove_pointer_t<decltype(FileOperations::remove_file)> remove_file;
std::remove_pointer_t<decltype(FileOperations::failure_text)> failure_text;
std::remove_pointer_t<decltype(FileOperations::mode_for_new_files)> mode_for_new_files;
std::remove_pointer_t<decltype(FileOperations::hold_number)> hold_number;
std::remove_pointer_t<decltype(FileOperations::release_number)> release_number;
std::remove_pointer_t<decltype(FileOperations::write_all)> write_all;
std::remove_pointer_t<decltype(FileOperations::read_some)> read_some;
std::remove_pointer_t<decltype(FileOperations::rewind)> rewind;
std::remove_pointer_t<decltype(FileOperations::sync)> sync;
std::remove_pointer_t<decltype(FileOperations::reserve)> reserve;
std::remove_pointer_t<decltype(FileOperations::truncate)> truncate;
std::remove_pointer_t<decltype(FileOperations::take_owner)> take_owner;
std::remove_pointer_t<decltype(FileOperations::take_mode)> take_mode;
std::remove_pointer_t<decltype(FileOperations::take_extended_attributes_of)>
    take_extended_attributes_of;
std::remove_pointer_t<decltype(FileOperations::close_file)> close_file;
}  // namespace system_calls

// The table is built on the first call and kept for the life of the process, so it is ready even
// for a caller that runs during static initialization, and the reference stays valid.
const FileOperations& system_files() {
  static const FileOperations kSystem = [] {
    // The braces set every entry to null first. A new operation needs its member in
    // FileOperations, a declaration above and an assignment here; without the assignment its entry
    // stays null, and calling it is undefined behaviour.
    FileOperations operations{};
    operations.facts_of = &system_calls::facts_of;
    operations.real_path = &system_calls::real_path;
    operations.link_target = &system_calls::link_target;
    operations.same_file = &system_calls::same_file;
    operations.new_file_beside = &system_calls::new_file_beside;
    operations.open_for_reading = &system_calls::open_for_reading;
    operations.open_for_writing = &system_calls::open_for_writing;
    operations.move_over = &system_calls::move_over;
    operations.remove_file = &system_calls::remove_file;
    operations.failure_text = &system_calls::failure_text;
    operations.mode_for_new_files = &system_calls::mode_for_new_files;
    operations.hold_number = &system_calls::hold_number;
    operations.release_number = &system_calls::release_number;
    operations.write_all = &system_calls::write_all;
    operations.read_some = &system_calls::read_some;
    operations.rewind = &system_calls::rewind;
    operations.sync = &system_calls::sync;
    operations.reserve = &system_calls::reserve;
    operations.truncate = &system_calls::truncate;
    operations.take_owner = &system_calls::take_owner;
    operations.take_mode = &system_calls::take_mode;
    operations.take_extended_attributes_of = &system_calls::take_extended_attributes_of;
    operations.close_file = &system_calls::close_file;
    return operations;
  }();
  return kSystem;
}

namespace {

// Null stands for the system's own table. The pointer owns nothing.
const FileOperations* inPlace = nullptr;

// The table is looked up again at each call, so a replacement also takes effect for files that are
// already open.
const FileOperations& files() { return inPlace != nullptr ? *inPlace : system_files(); }

}  // namespace

// Only the address of `operations` is kept, so the table must outlive its time in place; a
// temporary would dangle. The former table is read before the pointer changes, and it is the
// system's table rather than null when none was set, so passing the answer back restores what was
// there.
const FileOperations& use_files(const FileOperations& operations) {
  const FileOperations& former = files();
  inPlace = &operations;
  return former;
}

// A file that was moved from holds kNone and is skipped here, so a descriptor is closed once. The
// close goes to the table in place now, which may not be the one that opened the file, and its
// failure is not reported.
File::~File() {
  if (is_open()) files().close_file(native_);
}

File::File(File&& other) noexcept : native_(other.native_) { other.native_ = kNone; }

File& File::operator=(File&& other) noexcept {
  // Without this test, moving a file to itself would close its descriptor and then lose it.
  // Otherwise, a file holding 5 that is assigned one holding 7 closes 5, takes 7 and leaves the
  // other with -1.
  if (this != &other) {
    if (is_open()) files().close_file(native_);
    native_ = other.native_;
    other.native_ = kNone;
  }
  return *this;
}

// None of these members checks is_open(): on a file that is not open, the operation is handed
// kNone.
bool File::write_all(const char* bytes, size_t count) {
  return files().write_all(native_, bytes, count);
}
long File::read_some(char* bytes, size_t count) { return files().read_some(native_, bytes, count); }
bool File::rewind() { return files().rewind(native_); }
bool File::sync() { return files().sync(native_); }
bool File::reserve(uint64_t size) { return files().reserve(native_, size); }
bool File::truncate(uint64_t size) { return files().truncate(native_, size); }
bool File::take_owner(uint32_t owner, uint32_t group) {
  return files().take_owner(native_, owner, group);
}
bool File::take_mode(uint32_t mode) { return files().take_mode(native_, mode); }
bool File::take_extended_attributes_of(const std::string& source, const FileFacts& facts) {
  return files().take_extended_attributes_of(native_, source, facts);
}

// Inside these functions the name after `files().` is the table's entry, not the function itself,
// so nothing recurses.
std::optional<FileFacts> facts_of(const std::string& path) { return files().facts_of(path); }
std::optional<std::string> real_path(const std::string& path) { return files().real_path(path); }
std::optional<std::string> link_target(const std::string& path) {
  return files().link_target(path);
}
bool same_file(const std::string& a, const std::string& b) { return files().same_file(a, b); }
// This has no entry of its own: it opens the file and closes it again at once, so a table that
// fails open_for_reading makes it false too. The answer holds only for that moment.
bool can_read_file(const std::string& path) { return open_for_reading(path).is_open(); }
// The members already have their defaults when the operation fills them. Its bool result is
// dropped, so a caller learns of failure from `file.is_open()`.
NewFileBeside::NewFileBeside(const std::string& target) { files().new_file_beside(target, *this); }
File open_for_reading(const std::string& path) { return files().open_for_reading(path); }
File open_for_writing(const std::string& path) { return files().open_for_writing(path); }
bool move_over(const std::string& from, const std::string& to) {
  return files().move_over(from, to);
}
void remove_file(const std::string& path) { files().remove_file(path); }
// The text comes from the table in place, so a table that fails a call has to supply the message
// for it as well.
std::string failure_text() { return files().failure_text(); }
uint32_t mode_for_new_files() { return files().mode_for_new_files(); }
// The number to release is the one returned, which differs from the argument when that is -1.
int hold_number(int number) { return files().hold_number(number); }
void release_number(int number) { files().release_number(number); }

}  // namespace platform

}  // namespace vardex
