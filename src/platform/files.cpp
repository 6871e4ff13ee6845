// Every file-system call of the module, passed to the table in place: the
// system's own (files_posix.cpp, files_windows.cpp) unless a test has put
// another there.
#include "platform/files.h"

namespace vardex {

namespace platform {

namespace {

const FileOperations* inPlace = nullptr;

const FileOperations& files() { return inPlace != nullptr ? *inPlace : system_files(); }

}  // namespace

const FileOperations& use_files(const FileOperations& operations) {
  const FileOperations& former = files();
  inPlace = &operations;
  return former;
}

File::~File() {
  if (is_open()) files().close(native_);
}

File::File(File&& other) noexcept : native_(other.native_) { other.native_ = kNone; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (is_open()) files().close(native_);
    native_ = other.native_;
    other.native_ = kNone;
  }
  return *this;
}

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

std::optional<FileFacts> facts_of(const std::string& path) { return files().facts_of(path); }
std::optional<std::string> real_path(const std::string& path) { return files().real_path(path); }
std::optional<std::string> link_target(const std::string& path) {
  return files().link_target(path);
}
bool same_file(const std::string& a, const std::string& b) { return files().same_file(a, b); }
bool can_read_file(const std::string& path) { return files().can_read_file(path); }
NewFileBeside::NewFileBeside(const std::string& target) { files().new_file_beside(target, *this); }
File open_for_writing(const std::string& path) { return files().open_for_writing(path); }
bool move_over(const std::string& from, const std::string& to) {
  return files().move_over(from, to);
}
void remove_file(const std::string& path) { files().remove_file(path); }
std::string failure_text() { return files().failure_text(); }
uint32_t mode_for_new_files() { return files().mode_for_new_files(); }
int hold_number(int number) { return files().hold_number(number); }
void release_number(int number) { files().release_number(number); }

}  // namespace platform

}  // namespace vardex
