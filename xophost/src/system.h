// What the stand-in host needs of the system it runs on, behind one small
// interface with one file per system: system_posix.cpp (Linux, and macOS,
// whose Igor the host follows there) and system_windows.cpp (Igor for
// Windows). Paths are UTF-8 on this side; an implementation turns them into
// its system's own form.
#pragma once

#include <cstdio>
#include <string>

namespace xophost::detail {

// A shared library loaded into the process, unloaded when it goes.
class LoadedLibrary {
 public:
  // Throws std::runtime_error with the system's reason when it cannot be loaded.
  explicit LoadedLibrary(const std::string& path);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // The address of an exported function, or null.
  void* symbol(const char* name) const;

 private:
  void* library_;
};

// The folder holding the running program.
std::string running_program_folder();

// The characters that end a folder's name in a path.
extern const char* const kPathSeparators;

// A file stream opened for reading or (created or emptied) for writing, in
// binary mode; null when it cannot be opened.
FILE* open_stream(const std::string& path, bool forWriting);

// GetNativePath: a path in the form Igor uses on this system. Both return 0
// or a host code.
int native_path(const std::string& path, std::string* out);
// The file XOPOpenFile opens for a path it is given.
int path_to_open(const std::string& path, std::string* out);

}  // namespace xophost::detail
