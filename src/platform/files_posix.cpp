// The file-system interface on Linux and macOS. The two differ in extended
// attributes (their calls take other arguments, macOS keeps access control
// lists apart from them, and Linux shows some attributes only to privileged
// processes) and in reserving disk space.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/files.h"
#ifdef __APPLE__
#include <sys/acl.h>
#else
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vardex {

namespace platform {

namespace system_calls {

namespace {

int descriptor(File::Native native) { return static_cast<int>(native); }

}  // namespace

void close_file(File::Native file) { close(descriptor(file)); }

bool write_all(File::Native file, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor(file), bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}

long read_some(File::Native file, char* bytes, size_t count) {
  ssize_t got;
  do {
    got = read(descriptor(file), bytes, count);
  } while (got < 0 && errno == EINTR);
  return static_cast<long>(got);
}

bool rewind(File::Native file) { return lseek(descriptor(file), 0, SEEK_SET) == 0; }

bool sync(File::Native file) { return fsync(descriptor(file)) == 0; }

namespace {

enum class Room { confirmed, refused, unconfirmed };

// Asks the file system for the blocks themselves. Linux's fallocate, unlike
// posix_fallocate, never falls back to writing a byte per block (which glibc
// does through a read the save's write-only descriptor cannot make).
#ifdef __APPLE__
Room preallocate(int file, uint64_t size) {
  struct stat info {};
  if (fstat(file, &info) != 0) return Room::unconfirmed;
  const uint64_t held = static_cast<uint64_t>(info.st_blocks) * 512;
  if (size <= held) return Room::confirmed;
  // From the physical end: what the file holds already is not asked again.
  fstore_t store{F_ALLOCATEALL, F_PEOFPOSMODE, 0, static_cast<off_t>(size - held), 0};
  if (fcntl(file, F_PREALLOCATE, &store) != 0)
    return errno == ENOSPC ? Room::refused : Room::unconfirmed;
  return store.fst_bytesalloc >= store.fst_length ? Room::confirmed : Room::unconfirmed;
}
#else
Room preallocate(int file, uint64_t size) {
  if (fallocate(file, 0, 0, static_cast<off_t>(size)) == 0) return Room::confirmed;
  return errno == ENOSPC || errno == EFBIG ? Room::refused : Room::unconfirmed;
}
#endif

// A preallocation need not look at the size limit (macOS's does not), and
// zeros written past it would fail only halfway.
bool within_size_limit(uint64_t size) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  return limit.rlim_cur == RLIM_INFINITY || size <= static_cast<uint64_t>(limit.rlim_cur);
}

// Where the file system cannot preallocate, zeros written from the file's end
// up to `size` and synced are the proof of room: a file system that reports a
// lack of room only when it writes back (NFS) reports it at the sync.
bool write_room(int file, uint64_t size) {
  struct stat info {};
  if (fstat(file, &info) != 0) return false;
  uint64_t at = static_cast<uint64_t>(info.st_size);
  if (at >= size) return true;
  const std::vector<char> zeros(static_cast<size_t>(std::min<uint64_t>(size - at, 1 << 16)));
  while (at < size) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(size - at, zeros.size()));
    const ssize_t written = pwrite(file, zeros.data(), count, static_cast<off_t>(at));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += static_cast<uint64_t>(written);
  }
  return fsync(file) == 0;
}

}  // namespace

bool reserve(File::Native file, uint64_t size) {
  if (size == 0) return true;
  if (!within_size_limit(size)) return false;
  switch (preallocate(descriptor(file), size)) {
    case Room::confirmed: return true;
    case Room::refused: return false;
    case Room::unconfirmed: break;
  }
  return write_room(descriptor(file), size);
}

bool truncate(File::Native file, uint64_t size) {
  return ftruncate(descriptor(file), static_cast<off_t>(size)) == 0;
}

bool take_owner(File::Native file, uint32_t owner, uint32_t group) {
  return fchown(descriptor(file), owner, group) == 0;
}

bool take_mode(File::Native file, uint32_t mode) {
  return fchmod(descriptor(file), mode & 07777) == 0;
}

namespace {

// The calls are made by path on the source, so copying needs no descriptor
// beyond the one the new file already has.
#ifdef __APPLE__
ssize_t list_names(const char* path, char* names, size_t size) {
  return listxattr(path, names, size, 0);
}
ssize_t value_of(const char* path, const char* name, void* value, size_t size) {
  return getxattr(path, name, value, size, 0, 0);
}
ssize_t own_value(int descriptor, const char* name, void* value, size_t size) {
  return fgetxattr(descriptor, name, value, size, 0, 0);
}
bool set_value(int descriptor, const char* name, const void* value, size_t size) {
  return fsetxattr(descriptor, name, value, size, 0, 0) == 0;
}
// macOS keeps a file's access control list out of its extended attributes.
// Where the source has none, the new file is given an empty one, which takes
// away the entries its folder gave it.
bool take_access_list(const char* path, int descriptor, bool) {
  acl_t list = acl_get_file(path, ACL_TYPE_EXTENDED);
  if (list == nullptr && errno == ENOENT) list = acl_init(1);
  if (list == nullptr) return errno == ENOTSUP;  // the file system keeps none
  const bool set = acl_set_fd_np(descriptor, list, ACL_TYPE_EXTENDED) == 0;
  acl_free(list);
  return set;
}
bool is_access_list(const char*) { return false; }
#else
ssize_t list_names(const char* path, char* names, size_t size) {
  return listxattr(path, names, size);
}
ssize_t value_of(const char* path, const char* name, void* value, size_t size) {
  return getxattr(path, name, value, size);
}
ssize_t own_value(int descriptor, const char* name, void* value, size_t size) {
  return fgetxattr(descriptor, name, value, size);
}
bool set_value(int descriptor, const char* name, const void* value, size_t size) {
  return fsetxattr(descriptor, name, value, size, 0) == 0;
}
// Linux keeps a file's access control list as an extended attribute, copied
// with the others; a new file in a folder with a default list was given one
// at creation, which goes where the source has none.
constexpr char kAccessList[] = "system.posix_acl_access";
bool is_access_list(const char* name) { return std::strcmp(name, kAccessList) == 0; }
bool take_access_list(const char*, int descriptor, bool sourceHasOne) {
  return sourceHasOne || fremovexattr(descriptor, kAccessList) == 0 || errno == ENODATA ||
         errno == ENOTSUP;
}
#endif

bool attributes_unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

#ifdef __APPLE__
// macOS lists every extended attribute to whoever may read the file.
bool nothing_hidden(const char*, bool) { return true; }
bool lists_every_attribute(int, const FileFacts&) { return true; }
#else
// ext4 maps a file's extended attributes when asked (in its inode or a block
// of their own), and maps nothing for a file that has none. A save asks for
// the facts before it makes its new file, so the descriptor it uses here is
// the save's one.
bool has_no_attributes(const char* path) {
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct fiemap map {};
  map.fm_length = FIEMAP_MAX_OFFSET;
  map.fm_flags = FIEMAP_FLAG_XATTR;
  const bool none = ioctl(descriptor, FS_IOC_FIEMAP, &map) == 0 && map.fm_mapped_extents == 0;
  close(descriptor);
  return none;
}

// NFS and SMB keep no trusted.* attributes (they carry user.* ones alone).
// Other file systems that map attributes (XFS) map none for those kept in
// the inode, so only ext4's word that a file has none is taken.
bool nothing_hidden(const char* path, bool regular) {
  struct statfs system {};
  if (statfs(path, &system) != 0) return false;
  switch (system.f_type) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC: return true;
    case EXT4_SUPER_MAGIC: return regular && has_no_attributes(path);
    default: return false;
  }
}

// Linux lists trusted.* attributes only to a process with CAP_SYS_ADMIN in the
// first user namespace; to any other they are invisible, there or not, and a
// new file would lack them. Giving a file a trusted attribute takes the same
// privilege, so the kernel itself answers: the new file is given one for a
// moment.
bool lists_every_attribute(int descriptor, const FileFacts& source) {
  if (source.nothingHidden) return true;
  static const char kProbe[] = "trusted.vardex";
  if (fsetxattr(descriptor, kProbe, "", 0, XATTR_CREATE) == 0)
    return fremovexattr(descriptor, kProbe) == 0;
  return attributes_unsupported(errno);
}
#endif

// The bytes of attribute `name`, read by `read` (which answers the size when
// given no room), or nullopt when it cannot be read.
template <typename Read>
std::optional<std::vector<char>> attribute_value(Read read) {
  const ssize_t size = read(nullptr, 0);
  if (size < 0) return std::nullopt;
  std::vector<char> value(static_cast<size_t>(size));
  const ssize_t got = read(value.data(), value.size());
  if (got < 0) return std::nullopt;
  value.resize(static_cast<size_t>(got));
  return value;
}

}  // namespace

bool take_extended_attributes_of(File::Native file, const std::string& source,
                                 const FileFacts& facts) {
  const char* path = source.c_str();
  const ssize_t size = list_names(path, nullptr, 0);
  if (size < 0) return attributes_unsupported(errno);
  std::vector<char> names(static_cast<size_t>(size));
  const ssize_t listed = list_names(path, names.data(), names.size());
  if (listed < 0) return false;
  names.resize(static_cast<size_t>(listed));
  if (!lists_every_attribute(descriptor(file), facts)) return false;

  bool accessList = false;
  for (size_t at = 0; at < names.size(); at += std::char_traits<char>::length(&names[at]) + 1) {
    const char* name = &names[at];
    accessList = accessList || is_access_list(name);
    const auto value = attribute_value(
        [&](void* bytes, size_t room) { return value_of(path, name, bytes, room); });
    if (!value) return false;
    // The new file may hold some already (a security label given at creation,
    // which an unprivileged process may not be allowed to set again).
    const auto present = attribute_value(
        [&](void* bytes, size_t room) { return own_value(descriptor(file), name, bytes, room); });
    if (present == value) continue;
    if (!set_value(descriptor(file), name, value->data(), value->size())) return false;
  }
  return take_access_list(path, descriptor(file), accessList);
}

std::optional<FileFacts> facts_of(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  FileFacts facts;
  facts.regular = S_ISREG(info.st_mode);
  facts.links = static_cast<uint64_t>(info.st_nlink);
  facts.size = static_cast<uint64_t>(info.st_size);
  facts.mode = static_cast<uint32_t>(info.st_mode & 07777);
  facts.owner = static_cast<uint32_t>(info.st_uid);
  facts.group = static_cast<uint32_t>(info.st_gid);
  facts.nothingHidden = nothing_hidden(path.c_str(), facts.regular);
  return facts;
}

std::optional<std::string> real_path(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

// Opens a regular file or a device with `flags`; -1 for anything else. A
// named pipe opened plainly waits for its other end, so the open does not
// block and the type is read from the descriptor (the path may have changed
// since it was looked at); the descriptor blocks again once it is known.
int open_file_or_device(const std::string& path, int flags) {
  const int opened = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) return -1;
  struct stat info {};
  const bool wanted = fstat(opened, &info) == 0 &&
                      (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode));
  const int status = fcntl(opened, F_GETFL);
  if (!wanted || status < 0 || fcntl(opened, F_SETFL, status & ~O_NONBLOCK) != 0) {
    // Why it was not wanted, for failure_text: what open itself says when
    // asked to write a folder, or to open a socket.
    const int why = wanted ? errno : S_ISDIR(info.st_mode) ? EISDIR : ENXIO;
    close(opened);
    errno = why;
    return -1;
  }
  return opened;
}

}  // namespace

namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> link_target(const std::string& path) {
  // No link's target is longer than PATH_MAX (symlink refuses one).
  std::string target(PATH_MAX + 1, '\0');
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<size_t>(length) == target.size()) return std::nullopt;
  target.resize(static_cast<size_t>(length));
  return target.front() == '/' ? target : folder_of(path) + "/" + target;
}

bool new_file_beside(const std::string& target, NewFileBeside& made) {
  made.path = folder_of(target) + "/.vardex-XXXXXX";
  const int opened = mkstemp(made.path.data());
  if (opened >= 0) {
    fcntl(opened, F_SETFD, FD_CLOEXEC);
    made.file = File(opened);
    return true;
  }
  made.folderRefused = errno == EACCES || errno == EPERM;
  made.path.clear();
  return false;
}

File open_for_reading(const std::string& path) { return File(open_file_or_device(path, O_RDONLY)); }

File open_for_writing(const std::string& path) { return File(open_file_or_device(path, O_WRONLY)); }

bool move_over(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const std::string& path) { unlink(path.c_str()); }

std::string failure_text() { return std::strerror(errno); }

uint32_t mode_for_new_files() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~static_cast<uint32_t>(mask);
}

int hold_number(int number) {
  const int placeholder = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (placeholder < 0) return -1;
  if (number < 0 || placeholder == number) return placeholder;
  const int held = dup2(placeholder, number);
  close(placeholder);
  return held == number ? number : -1;
}

void release_number(int number) {
  if (number >= 0) close(number);
}

}  // namespace system_calls

bool backslash_separates_names() { return false; }

bool is_relative(const std::string& path) { return path.empty() || path[0] != '/'; }

std::string described_path(const std::string& path) {
  if (path.empty()) return "(no file name)";
  if (!is_relative(path)) return path;
  const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
  if (folder == nullptr) return path + " (relative to the current folder)";
  return path + " (relative to the current folder, so " + folder.get() + "/" + path + ")";
}

// A native path holding a colon is a colon path, even when only its file
// name holds one: POSIX paths reach the host as colon paths with "/" in them.
int system_path(const char* nativePath, char systemPath[MAX_PATH_LEN + 1]) {
  if (std::strchr(nativePath, ':') != nullptr) return HFSToPosixPath(nativePath, systemPath, 0);
  std::memcpy(systemPath, nativePath, std::strlen(nativePath) + 1);
  return 0;
}

struct WritesPastTheSizeLimitFail::Former {
  struct sigaction action {};
  bool pending = false;  // a SIGXFSZ of the host's own was waiting already
};

namespace {

// Whether SIGXFSZ is in the set that `read` fills.
template <typename Read>
bool holds_the_signal(Read read) {
  sigset_t set;
  sigemptyset(&set);
  return read(&set) == 0 && sigismember(&set, SIGXFSZ) == 1;
}

bool signal_pending() { return holds_the_signal(sigpending); }

}  // namespace

WritesPastTheSizeLimitFail::WritesPastTheSizeLimitFail() : former_(std::make_unique<Former>()) {
  former_->pending = signal_pending();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (sigaction(SIGXFSZ, &ignore, &former_->action) != 0) former_.reset();
}

WritesPastTheSizeLimitFail::~WritesPastTheSizeLimitFail() {
  if (!former_) return;
  // A signal raised while this thread blocks it waits, ignored or not, and
  // would be delivered once the host unblocks it: it is taken here (sigwait
  // returns at once for a blocked signal that waits).
  const bool blocked =
      holds_the_signal([](sigset_t* set) { return pthread_sigmask(SIG_BLOCK, nullptr, set); });
  if (!former_->pending && blocked && signal_pending()) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    int taken = 0;
    sigwait(&set, &taken);
  }
  sigaction(SIGXFSZ, &former_->action, nullptr);
}

}  // namespace platform

}  // namespace vardex
