// The file-system calls the module makes, behind one small interface. One file
// per system implements it (files_posix.cpp serves Linux and macOS). Paths are
// UTF-8 here and everywhere above; an implementation turns them into its
// system's own form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vardex {

namespace platform {

// An open file, closed when it goes.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool is_open() const { return descriptor_ >= 0; }

  // Writes every byte at the current position, or reports failure.
  bool write_all(const char* bytes, size_t count);
  // Reads up to `count` bytes from the current position: how many were read,
  // 0 at the end, -1 on failure.
  long read_some(char* bytes, size_t count);
  bool rewind();
  // Waits until what was written is on the disk.
  bool sync();
  // Makes room on the disk for `size` bytes, so that writing that many cannot
  // run out of space or past the size limit halfway. Where the system cannot
  // reserve space this does nothing and succeeds.
  bool reserve(uint64_t size);
  // Cuts the file to `size` bytes.
  bool truncate(uint64_t size);

  // The file's owner and group become `owner` and `group`; only a privileged
  // process may give a file away, so this fails for anyone else's.
  bool take_owner(uint32_t owner, uint32_t group);
  // Sets the permission bits (with set-user-ID, set-group-ID and sticky).
  bool take_mode(uint32_t mode);
  // Gives this file every extended attribute of the file at `source`, and on
  // macOS its access control list. True when there was nothing to copy or the
  // file system keeps no such attributes.
  bool take_extended_attributes_of(const std::string& source);

 private:
  friend File open_for_writing(const std::string& path);
  friend struct NewFileBeside;
  explicit File(int descriptor) : descriptor_(descriptor) {}
  int descriptor_ = -1;
};

// What a save must know of the file it replaces. Symbolic links are followed.
struct FileFacts {
  bool regular = false;  // a plain file, not a device, a pipe or a folder
  uint64_t links = 0;    // names the file has in the file system
  uint64_t size = 0;
  uint32_t mode = 0;  // permission bits with set-ID and sticky bits
  uint32_t owner = 0;
  uint32_t group = 0;
};
std::optional<FileFacts> facts_of(const std::string& path);

// The path with every symbolic link resolved, or the path as given when it
// cannot be resolved (a file not made yet).
std::string real_path(const std::string& path);

// Whether `path` names a file that can be opened for reading (not a folder).
bool can_read_file(const std::string& path);

// A new, empty file in the folder of `target`, open for reading and writing
// and readable by its owner only. When it cannot be made, `folderRefused`
// says whether the folder forbids new files (rather than, say, being gone).
struct NewFileBeside {
  explicit NewFileBeside(const std::string& target);
  File file;
  std::string path;
  bool folderRefused = false;
};

// An existing file opened for writing, its content left as it is.
File open_for_writing(const std::string& path);

// Moves the file at `from` over `to`, replacing it in one step.
bool move_over(const std::string& from, const std::string& to);
void remove_file(const std::string& path);

// The permission bits a newly created file gets in this process.
uint32_t mode_for_new_files();

// Keeps descriptor number `number` taken (by a placeholder that is no file of
// the module's) so the system hands it to no other file. Returns `number`, or
// -1 when it could not be held; let it go with release_number.
int hold_number(int number);
void release_number(int number);

}  // namespace platform

}  // namespace vardex
