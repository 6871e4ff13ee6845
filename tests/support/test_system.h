// What the tests need of the system beyond the standard library, one file per
// system: test_system_posix.cpp and test_system_windows.cpp.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vardex_test {

// Whether `descriptor` is an open descriptor of the C library (a file ID is one).
bool descriptor_is_open(int descriptor);

// While alive, writing a file past `bytes` fails (for root too), and the
// signal such a write raises is ignored.
class FileSizeLimit {
 public:
  // Why this system has no such limit, or null where it has one.
  static const char* unavailable();

  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool in_force() const { return inForce_; }

 private:
  unsigned long former_ = 0;
  bool inForce_ = false;
};

struct ProgramRun {
  int status;            // the exit status, or -1 when the program did not exit by itself
  std::string out, err;  // line ends as "\n"
};
// Runs `program` with `arguments` in `folder`, with `input` on its standard
// input and its standard output and error in files of that folder.
ProgramRun run_program(const std::filesystem::path& folder, const std::string& program,
                       const std::vector<std::string>& arguments, const std::string& input);

}  // namespace vardex_test
