/*
 * Gives the tests their POSIX means of provoking and observing system states, such as failing
 * saves, a used-up descriptor table, a small mounted file system and child programs. The classes
 * work by scope: a constructor makes a change and the destructor ends it, so an object has to
 * outlive the calls it is meant to affect. Resource limits and the environment belong to the whole
 * process, so nested objects have to end in reverse order for the first state to return. Mounting
 * goes through shell(), which relies on run_program().
 */
#include <fcntl.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "support/module_test.h"
#include "support/test_system.h"
#include "xophost/host.h"

namespace vardex_test {
std::vector<std::string> exported_names(const std::string& library) {
  const std::string command = "nm -D --defined-only --format=posix '" + library + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> names;
  char line[4096];
  while (pipe && fgets(line, sizeof line, pipe.get())) {
    std::string name(line);
    names.push_back(name.substr(0, name.find(' ')));
  }
  return names;
}

bool descriptor_is_open(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

// Only the soft limit changes. The hard limit stays as read, because an unprivileged process could
// not raise it again for the destructor to restore the soft one. A write past the limit also
// raises SIGXFSZ, whose default action ends the process.
FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  former_ = limit.rlim_cur;
  limit.rlim_cur = bytes;
  inForce_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = former_;
  setrlimit(RLIMIT_FSIZE, &limit);
}

SaveBlocker::SaveBlocker(const std::string&) {
  static_assert(sizeof(rlim_t) <= sizeof(intptr_t), "the former limit fits");
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // RLIM_INFINITY has all bits set on Linux: it is kept here as -1 and becomes the same limit
  // again when the destructor casts it back.
  former_ = static_cast<intptr_t>(limit.rlim_cur);
  // In bytes: a file cannot grow past 16, so a save of longer text fails whatever its path, which
  // is why the parameter has no name.
  limit.rlim_cur = 16;
  inForce_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

SaveBlocker::~SaveBlocker() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(former_);
  setrlimit(RLIMIT_FSIZE, &limit);
}

bool saves_through_a_new_file(const std::string& path) {
#ifdef __linux__
  struct statfs system {};
  // Root always counts as saving through a new file; other users do on the ext file systems, as
  // ext2 and ext3 share this magic number. A failed statfs gives false.
  return geteuid() == 0 ||
         (statfs(path.c_str(), &system) == 0 && system.f_type == EXT4_SUPER_MAGIC);
#else
  static_cast<void>(path);
  return true;
#endif
}

// The new file cannot be written past the limit; an in-place save cannot
// reserve room beyond it.
std::string blocked_save_reason(const std::string& path) {
  return std::string(saves_through_a_new_file(path)
                         ? "could not write the new file beside it: "
                         : "could not reserve room on the disk for the text: ") +
         std::strerror(EFBIG);
}

UnreadableFile::UnreadableFile(const std::string& path) : path_(path) {
  if (geteuid() == 0) unavailable_ = "root reads every file";
  chmod(path_.c_str(), 0);
}

UnreadableFile::~UnreadableFile() { chmod(path_.c_str(), 0644); }

std::filesystem::path path_of_descriptor(int descriptor) {
  return std::filesystem::canonical("/proc/self/fd/" + std::to_string(descriptor));
}

std::string colon_path_of(const std::string& path) {
  std::string colon = xophost::settings().bootVolume;
  // relative_path() drops the leading slash: with a boot volume `V`, `/a/b` becomes `V:a:b`.
  for (const auto& part : std::filesystem::path(path).relative_path()) colon += ":" + part.string();
  return colon;
}

namespace {

// Runs a shell script in `folder`; true when it succeeded.
bool shell(const std::string& folder, const std::string& script) {
  return run_program(folder, "/bin/sh", {"-c", "PATH=/usr/sbin:/sbin:$PATH; " + script}, "")
             .status == 0;
}

}  // namespace

SmallFileSystem::SmallFileSystem(const std::string& place) : place_(place) {
  std::filesystem::create_directories(root());
  if (geteuid() != 0) {
    unavailable_ = "only root mounts a file system image";
  } else if (!shell(place_,
                    "truncate -s 1M image && mkfs.ext2 -q -F -m 0 image && "
                    "mount -o loop image mounted")) {
    unavailable_ = "no ext2 image could be mounted on a loop device (mkfs.ext2, mount)";
  }
}

SmallFileSystem::~SmallFileSystem() {
  // The lazy unmount detaches the tree at once, even if a file in it is still open. It is skipped
  // when nothing was mounted.
  if (!unavailable_) shell(place_, "umount -l mounted");
}

FileIdentity identity_of(const std::string& path) {
  struct stat facts {};
  if (stat(path.c_str(), &facts) != 0) return {};
  return {static_cast<uint64_t>(facts.st_ino), static_cast<uint64_t>(facts.st_nlink)};
}

// The soft limit is lowered to a few above the descriptors in use, then filled.
FullDescriptorTable::FullDescriptorTable() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  former_ = static_cast<intptr_t>(limit.rlim_cur);
  int highest = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    highest = std::max(highest, std::stoi(entry.path().filename().string()));
  // With 0 to 2 open, the listing itself takes 3, so highest is 3 and the limit 19; once the
  // listing is closed, the loop below takes 3 to 18. The former limit could mean a great many
  // more.
  limit.rlim_cur = static_cast<rlim_t>(highest + 16);
  setrlimit(RLIMIT_NOFILE, &limit);
  for (int taken; (taken = dup(0)) >= 0;) taken_.push_back(taken);
}

FullDescriptorTable::~FullDescriptorTable() {
  for (const int taken : taken_) close(taken);
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(former_);
  setrlimit(RLIMIT_NOFILE, &limit);
}

// The check on taken_ tells a full table from a closed descriptor 0, where dup() fails as well but
// none was ever taken.
bool FullDescriptorTable::full() const { return !taken_.empty() && dup(0) < 0; }

const char* const kDeviceThatRefusesWrites = "/dev/full";

const std::string kNoSuchFile = "No such file or directory";
const std::string kNoSuchFolder = "No such file or directory";
const std::string kIsAFolder = "Is a directory";

const char* symbolic_links_unavailable() { return nullptr; }

std::string libxml2_location_of(const std::string& path) { return path; }

std::string share_spelling_of(const std::string& path) { return "/" + path; }
std::string location_in_document_of(const std::string& path) { return path; }

const char* const kColonPathConversion = "HFSToPosixPath";

const char* const kColonPathAboveItsVolume = "sch::ns3.xml";

const char* const kDocumentSavedUnreadably = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<doc/>\n";

ProgramRun run_program(const std::filesystem::path& folder, const std::string& program,
                       const std::vector<std::string>& arguments, const std::string& input) {
  // The temporary stream is closed at the end of this statement, so the input is complete before
  // the child opens it.
  std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
  const pid_t child = fork();
  if (child == 0) {
    const auto redirect = [&](const char* name, int flags, int descriptor) {
      const int file = open((folder / name).c_str(), flags, 0644);
      return file >= 0 && dup2(file, descriptor) >= 0;
    };
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (chdir(folder.c_str()) == 0 && redirect("stdin.txt", O_RDONLY, 0) &&
        redirect("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 1) &&
        redirect("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 2))
      execv(program.c_str(), argv.data());
    // Reached only when a step above failed. _exit() leaves out the exit handlers and the stdio
    // buffers copied from the parent, which exit() would run and flush a second time.
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return {-1, "", ""};
  // A child ended by a signal has no exit status and gives -1, as a failed fork does.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          read_file((folder / "stdout.txt").u8string()),
          read_file((folder / "stderr.txt").u8string())};
}

EnvironmentVariable::EnvironmentVariable(const char* name, const std::string& value) : name_(name) {
  if (const char* former = std::getenv(name)) {
    wasSet_ = true;
    former_ = former;
  }
  setenv(name_.c_str(), value.c_str(), 1);
}

EnvironmentVariable::~EnvironmentVariable() {
  // An empty former value differs from none: the first is set again, the second removed.
  if (wasSet_) {
    setenv(name_.c_str(), former_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

}  // namespace vardex_test
