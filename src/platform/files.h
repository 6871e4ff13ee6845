// The file-system calls the module makes, behind one small interface. Every
// call goes through a table of the system's operations, as SQLite's calls go
// through its VFS: files_posix.cpp defines the operations for Linux and
// macOS, files_windows.cpp those for Windows, and files.cpp makes them the
// system's table and passes each call of the functions below to the table in
// place. A test puts a table of its own in
// place, one that fails a chosen call, so that every refusal of the system is
// reached on any system and for any user. Paths are UTF-8 here and everywhere
// above; an implementation turns them into its system's own form (on Windows
// UTF-16 for the wide-character calls, never the ANSI code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/XOP.h"

namespace vardex {

namespace platform {

// What a save must know of the file it replaces. Symbolic links are followed.
struct FileFacts {
  bool regular = false;  // a plain file, not a device, a pipe or a folder
  uint64_t links = 0;    // names the file has in the file system
  uint64_t size = 0;
  // What the file carries of access rules, as take_mode sets it: POSIX
  // permission bits with set-ID and sticky bits; on Windows the attributes
  // read-only, hidden, system, archive and not-indexed.
  uint32_t mode = 0;
  uint32_t owner = 0;
  uint32_t group = 0;
  // Whether the file system tells that the file carries no extended attribute
  // that a listing might hide from this process: it keeps no trusted.*
  // attributes at all (NFS, SMB), or it reports that the file has no extended
  // attributes (ext4 does). Only Linux hides attributes: elsewhere true.
  bool nothingHidden = false;
};
std::optional<FileFacts> facts_of(const std::string& path);

// An open file, closed when it goes.
class File {
 public:
  // A POSIX descriptor, or a Windows HANDLE; -1 (INVALID_HANDLE_VALUE) for none.
  using Native = intptr_t;
  static constexpr Native kNone = -1;

  File() = default;
  // Takes `native` over (the system's table makes files so).
  explicit File(Native native) : native_(native) {}
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool is_open() const { return native_ != kNone; }

  // Writes every byte at the current position, or reports failure.
  bool write_all(const char* bytes, size_t count);
  // Reads up to `count` bytes from the current position: how many were read,
  // 0 at the end, -1 on failure.
  long read_some(char* bytes, size_t count);
  bool rewind();
  // Waits until what was written is on the disk.
  bool sync();
  // Makes room on the disk for `size` bytes from the start, so that writing
  // that many cannot run out of space or past the size limit halfway; the
  // position is left where it was. False when the room is not confirmed: the
  // file system said no, or, where it cannot preallocate, zeros written past
  // the end did not reach the disk. The file may then be longer than it was.
  bool reserve(uint64_t size);
  // Cuts the file to `size` bytes.
  bool truncate(uint64_t size);

  // The file's owner and group become `owner` and `group`; only a privileged
  // process may give a file away, so this fails for anyone else's. Windows
  // files keep no such pair: nothing to do there.
  bool take_owner(uint32_t owner, uint32_t group);
  // Sets the mode a FileFacts gives (see there).
  bool take_mode(uint32_t mode);
  // Gives this file every extended attribute of the file at `source` (whose
  // facts_of are `facts`) and its access control list, or none where `source`
  // has none (a new file may have been given its folder's default list). True
  // when that was done, when there was nothing to copy, or when the file
  // system keeps no such attributes (Windows: its alternate data streams and
  // security descriptors are not carried over); false too when this process
  // cannot know every attribute `source` has: Linux lists trusted.* ones only
  // to a process with CAP_SYS_ADMIN, and this one has not that privilege
  // while `facts` cannot tell that nothing is hidden.
  bool take_extended_attributes_of(const std::string& source, const FileFacts& facts);

 private:
  Native native_ = kNone;
};

// The path of the file `path` leads to, every symbolic link resolved, or
// nullopt when it leads to none (a file not made yet, a link whose target is
// gone, a loop of links).
std::optional<std::string> real_path(const std::string& path);

// Where the symbolic link `path` points (a relative target taken from the
// link's folder), or nullopt when `path` is no symbolic link.
std::optional<std::string> link_target(const std::string& path);

// Whether a backslash separates the names of a path, as "/" does: on Windows
// only. A fact of the system the module is built for, not a call that can fail.
bool backslash_separates_names();

// Whether the system takes `path` from a current folder: on POSIX one that
// does not begin with "/"; on Windows one without both a drive and a root
// (name, sub\name, \name, C:name), unless it names a share.
bool is_relative(const std::string& path);

// `path` as a user is told it: as it is when it is absolute, else with the
// full path the system takes it as, "run1.xml (relative to the current
// folder, so /home/u/data/run1.xml)", or without the full path when the
// system does not give it; an empty path is "(no file name)".
std::string described_path(const std::string& path);

// Writes the system's form of `nativePath` (as the host's GetNativePath gives
// it) into `systemPath`; returns 0 or the host's code. On Linux and macOS a
// native path holding a colon is an HFS path, which the host's HFSToPosixPath
// turns into a POSIX one; Windows native paths are the system's already. Only
// the host can refuse this, so it asks no table.
int system_path(const char* nativePath, char systemPath[MAX_PATH_LEN + 1]);

// Whether `a` and `b` name one existing file, symbolic links followed: by the
// same path, or by two names of it (a hard link, another spelling where names
// ignore case).
bool same_file(const std::string& a, const std::string& b);

// Whether `path` names a regular file or a device that can be opened for
// reading. A folder, a named pipe or a socket is none, and asking never waits
// for a pipe's other end.
bool can_read_file(const std::string& path);

// A new, empty file in the folder of `target` (hidden, its name short and
// random, so that it fits wherever the target's name fits: made only if no
// file has that name), open for reading and
// writing and, where the system has owners, readable by its owner only. When
// it cannot be made, `folderRefused` says whether the folder forbids new files
// (rather than, say, being gone).
struct NewFileBeside {
  explicit NewFileBeside(const std::string& target);
  File file;
  std::string path;
  bool folderRefused = false;
};

// An existing regular file or device opened for reading, as can_read_file
// would find it.
File open_for_reading(const std::string& path);

// An existing regular file or device opened for writing, its content left as
// it is. Anything else (a named pipe, a socket, a folder) is not opened, and
// opening never waits for a pipe's reader.
File open_for_writing(const std::string& path);

// Moves the file at `from` over `to`, replacing it in one step, even where `to`
// is read-only (as a POSIX rename does; Windows would refuse it otherwise).
bool move_over(const std::string& from, const std::string& to);
void remove_file(const std::string& path);

// The system's message for the most recent call of this interface that
// failed, such as "File name too long"; asked before any other call.
std::string failure_text();

// While alive, a write past the process's file size limit (RLIMIT_FSIZE) fails
// as a full disk does, rather than raising SIGXFSZ, whose default action ends
// the host with every unsaved document; the signal's former disposition is
// put back afterwards. The disposition is the process's, so other threads
// see writes past the limit fail too for as long. Windows sets no such limit.
class WritesPastTheSizeLimitFail {
 public:
  WritesPastTheSizeLimitFail();
  ~WritesPastTheSizeLimitFail();
  WritesPastTheSizeLimitFail(const WritesPastTheSizeLimitFail&) = delete;
  WritesPastTheSizeLimitFail& operator=(const WritesPastTheSizeLimitFail&) = delete;

 private:
  struct Former;
  std::unique_ptr<Former> former_;
};

// The mode (as FileFacts gives it) a newly created file gets in this process.
uint32_t mode_for_new_files();

// Keeps descriptor number `number` taken (by a placeholder that is no file of
// the module's) so the system hands it to no other file. Returns `number`, or
// -1 when it could not be held; let it go with release_number. For `number`
// -1 the placeholder keeps the number the system gives it, the one a stream
// opened now would get, and that number is returned.
int hold_number(int number);
void release_number(int number);

// The system's operations behind the functions above, one entry for each; a
// File's operations take its native descriptor or handle. Each says that it
// failed as the function it serves does: false, nullopt, -1 or no file.
struct FileOperations {
  std::optional<FileFacts> (*facts_of)(const std::string& path);
  std::optional<std::string> (*real_path)(const std::string& path);
  std::optional<std::string> (*link_target)(const std::string& path);
  bool (*same_file)(const std::string& a, const std::string& b);
  // Fills `made` (see NewFileBeside); false when no file was made.
  bool (*new_file_beside)(const std::string& target, NewFileBeside& made);
  File (*open_for_reading)(const std::string& path);
  File (*open_for_writing)(const std::string& path);
  bool (*move_over)(const std::string& from, const std::string& to);
  void (*remove_file)(const std::string& path);
  std::string (*failure_text)();
  uint32_t (*mode_for_new_files)();
  int (*hold_number)(int number);
  void (*release_number)(int number);

  bool (*write_all)(File::Native file, const char* bytes, size_t count);
  long (*read_some)(File::Native file, char* bytes, size_t count);
  bool (*rewind)(File::Native file);
  bool (*sync)(File::Native file);
  bool (*reserve)(File::Native file, uint64_t size);
  bool (*truncate)(File::Native file, uint64_t size);
  bool (*take_owner)(File::Native file, uint32_t owner, uint32_t group);
  bool (*take_mode)(File::Native file, uint32_t mode);
  bool (*take_extended_attributes_of)(File::Native file, const std::string& source,
                                      const FileFacts& facts);
  void (*close_file)(File::Native file);
};

// The operations of the system the module runs on.
const FileOperations& system_files();

// Puts `operations` in place of the table every call above goes through, and
// answers the table it replaces. The module itself never calls this: tests do,
// in the test program's own copy of the module, to fail chosen calls. The
// module runs on the host's one thread; so does the replacing.
const FileOperations& use_files(const FileOperations& operations);

}  // namespace platform

}  // namespace vardex
