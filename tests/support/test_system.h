// What the tests need of the system beyond the standard library, one file per
// system: test_system_posix.cpp and test_system_windows.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vardex_test {

// The names a shared library exports: from the dynamic symbol table of an ELF
// library (read by nm), or the export table of a PE DLL.
std::vector<std::string> exported_names(const std::string& library);

// Whether `descriptor` is an open descriptor of the C library (a file ID is one).
bool descriptor_is_open(int descriptor);
// The file an open descriptor reads, as std::filesystem::canonical gives it.
std::filesystem::path path_of_descriptor(int descriptor);

// A full path in the colon form of this system's Igor: on the host's boot
// volume as Igor for macOS has it ("Macintosh HD:tmp:a.xml"), or with its drive
// as the volume as Igor for Windows has it ("C:users:a.xml").
std::string colon_path_of(const std::string& path);

// While alive, a save of the file at `path` cannot complete, and the file
// can still be read: on Linux and macOS no file this process writes can grow
// past 16 bytes (the signal such a write raises is left as the process has
// it); on Windows another handle holds the file open and lets others only
// read it, as another program may.
class SaveBlocker {
 public:
  explicit SaveBlocker(const std::string& path);
  ~SaveBlocker();
  SaveBlocker(const SaveBlocker&) = delete;
  SaveBlocker& operator=(const SaveBlocker&) = delete;
  bool in_force() const { return inForce_; }

 private:
  intptr_t former_ = 0;  // the former size limit, or the holding handle
  bool inForce_ = false;
};

// Whether this process saves the file at `path`, which has no extended
// attributes, through a new file. On Linux a process without privileges
// cannot see trusted.* attributes and writes in place unless the file system
// tells that the file has none (ext4 does); elsewhere always.
bool saves_through_a_new_file(const std::string& path);

// What a save of the file at `path` stopped by a SaveBlocker gives as its
// reason: the step that failed and the system's message for it.
std::string blocked_save_reason(const std::string& path);

// While alive, this process cannot open the file at `path` for reading: on
// Linux and macOS its permission bits are cleared (`unavailable` says why
// that cannot work for root); on Windows another handle holds it open and
// shares nothing.
class UnreadableFile {
 public:
  explicit UnreadableFile(const std::string& path);
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;
  // Why the file stays readable here, or null.
  const char* unavailable() const { return unavailable_; }

 private:
  std::string path_;
  intptr_t holder_ = 0;
  const char* unavailable_ = nullptr;
};

// Linux and macOS only: while alive, writing a file past `bytes` fails (for
// root too). The signal such a write raises is left as the process has it:
// by default it ends the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool in_force() const { return inForce_; }

 private:
  unsigned long former_ = 0;
  bool inForce_ = false;
};

// While alive, a file system of about a megabyte that cannot preallocate
// room, so it takes a write only as far as its free blocks go, mounted at
// root() inside the new folder `place`: an ext2 image on a loop device, which
// only root can mount; under Wine the same, through the Linux system beneath.
// unavailable() says why there is none.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& place);
  ~SmallFileSystem();
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  const char* unavailable() const { return unavailable_; }
  std::string root() const { return place_ + "/mounted"; }

 private:
  std::string place_;
  const char* unavailable_ = nullptr;
};

// Which file a path leads to (symbolic links followed), and how many names it has.
struct FileIdentity {
  uint64_t file = 0;
  uint64_t links = 0;
};
FileIdentity identity_of(const std::string& path);

// Takes every free descriptor of the C library while it lives.
class FullDescriptorTable {
 public:
  FullDescriptorTable();
  ~FullDescriptorTable();
  FullDescriptorTable(const FullDescriptorTable&) = delete;
  FullDescriptorTable& operator=(const FullDescriptorTable&) = delete;
  bool full() const;

 private:
  intptr_t former_ = 0;  // the former limit where one was lowered
  std::vector<int> taken_;
};

// A device every write to which fails ("/dev/full"), or null where the system
// has none (Windows: its null device NUL takes every write).
extern const char* const kDeviceThatRefusesWrites;

// The system's words, which the module passes on, for a file that is not
// there, for a file in a folder that is not there, and for a folder opened as
// a file (Windows says only that access is denied; the module says what the
// system means, in Windows' words).
extern const std::string kNoSuchFile;
extern const std::string kNoSuchFolder;
extern const std::string kIsAFolder;

// Why symbolic links cannot be made here, or null where they can.
const char* symbolic_links_unavailable();

// A local file as libxml2 2.15 names it in its messages once it has resolved
// a reference to it against the path of the file that makes it (a schema's
// include): the path itself, or on Windows the path with forward slashes
// ("C:/users/a.xsd"). A file opened by its path is named by that path as given.
std::string libxml2_location_of(const std::string& path);
// A local file as a document may name it in an entity or schema location:
// the path itself, or on Windows a file URL ("file:///C:/users/a.xml"), since
// libxml2 takes "C:\" for a URL of the scheme "c".
std::string location_in_document_of(const std::string& path);
// The local file `path` spelled as a path on a network share (two separators
// and a server first) that this system still opens as that file, or empty
// where there is none: POSIX reads "//tmp/a.xsd" as "/tmp/a.xsd".
std::string share_spelling_of(const std::string& path);

// The host operation that turns a colon path into the system's form:
// HFSToPosixPath after Igor for macOS, GetNativePath after Igor for Windows.
extern const char* const kColonPathConversion;

// A colon path that climbs above its volume ("sch::ns3.xml"), which Igor for
// macOS cannot resolve; null after Igor for Windows, which has no such rule
// (it makes the path "sch:\..\ns3.xml", a file that is simply not there).
extern const char* const kColonPathAboveItsVolume;

// A document that opens but whose text libxml2 writes so that no parser reads
// it back: one declared UTF-7 (plain ASCII is UTF-7 too, and written in UTF-7
// every "<" becomes "+ADw-"); null on Windows, where nothing converts UTF-7
// (the system's code page for it takes no check of undefined bytes) and no
// such document is known.
extern const char* const kDocumentSavedUnreadably;

struct ProgramRun {
  int status;            // the exit status, or -1 when the program did not exit by itself
  std::string out, err;  // line ends as "\n"
};
// Runs `program` with `arguments` in `folder`, with `input` on its standard
// input and its standard output and error in files of that folder.
ProgramRun run_program(const std::filesystem::path& folder, const std::string& program,
                       const std::vector<std::string>& arguments, const std::string& input);

// While alive, the environment variable `name` holds `value` (seen by the
// module, which shares this process's C library); after, it holds what it
// held before, or is unset again.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::string& value);
  ~EnvironmentVariable();
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  std::string name_;
  bool wasSet_ = false;
  std::string former_;
};

}  // namespace vardex_test
