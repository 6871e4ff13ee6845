#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "support/test_system.h"

namespace vardex_test {
namespace {

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

bool descriptor_is_open(int descriptor) { return fcntl(descriptor, F_GETFD) != -1; }

const char* FileSizeLimit::unavailable() { return nullptr; }

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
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

ProgramRun run_program(const std::filesystem::path& folder, const std::string& program,
                       const std::vector<std::string>& arguments, const std::string& input) {
  std::ofstream(folder / "stdin.txt", std::ios::binary) << input;
  const pid_t child = fork();
  if (child == 0) {
    const auto redirect = [&](const char* name, int flags, int descriptor) {
      const int file = open((folder / name).c_str(), flags, 0644);
      return file >= 0 && dup2(file, descriptor) >= 0;
    };
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (chdir(folder.c_str()) == 0 && redirect("stdin.txt", O_RDONLY, 0) &&
        redirect("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 1) &&
        redirect("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 2))
      execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return {-1, "", ""};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(folder / "stdout.txt"),
          read_text(folder / "stderr.txt")};
}

}  // namespace vardex_test
