#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "bench.h"

namespace bench {

const char* shape_name(Shape shape) { return shape == Shape::flat ? "flat" : "deep"; }

std::vector<Case>& cases() {
  static std::vector<Case> all;
  return all;
}

Registration::Registration(std::vector<Case> rows) {
  for (Case& row : rows) cases().push_back(std::move(row));
}

std::vector<Aim>& aims() {
  static std::vector<Aim> all;
  return all;
}

AimRegistration::AimRegistration(std::vector<Aim> rows) {
  for (Aim& row : rows) aims().push_back(std::move(row));
}

std::optional<double> Context::open(const std::string& path) {
  const xophost::CallOutcome outcome =
      module.call("XMLopenFile", {path.empty() ? document.path : path});
  const double* fileID = std::get_if<double>(&outcome.result);
  if (outcome.code != 0 || fileID == nullptr || *fileID < 0) return std::nullopt;
  return *fileID;
}

Measurement Context::timed_call(const std::string& function,
                                const std::vector<xophost::Value>& args) {
  const auto start = std::chrono::steady_clock::now();
  const xophost::CallOutcome outcome = module.call(function, args);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (outcome.code != 0) {
    return Measurement::failed(function + " returned " + std::to_string(outcome.code) + ": " +
                               module.error_text(outcome.code));
  }
  const double* number = std::get_if<double>(&outcome.result);
  if (number != nullptr && *number == -1) return Measurement::failed(function + " gave -1");
  return Measurement::took(took.count());
}

void Results::record(const std::string& label, Shape shape, size_t elements,
                     Measurement measurement) {
  entries_.push_back({label, shape, elements, std::move(measurement)});
}

const Measurement* Results::find(const std::string& label, Shape shape, size_t elements) const {
  for (const Entry& entry : entries_) {
    if (entry.label == label && entry.shape == shape && entry.elements == elements) {
      return &entry.measurement;
    }
  }
  return nullptr;
}

std::optional<double> Results::seconds(const std::string& label, Shape shape,
                                       size_t elements) const {
  const Measurement* measurement = find(label, shape, elements);
  if (measurement == nullptr || measurement->status != Measurement::Status::ok) return std::nullopt;
  return measurement->seconds;
}

std::optional<double> Results::per_element(const std::string& label, Shape shape,
                                           size_t elements) const {
  const std::optional<double> total = seconds(label, shape, elements);
  if (!total) return std::nullopt;
  return *total / static_cast<double>(elements);
}

std::string find_program(const std::string& program) {
  if (program.find('/') != std::string::npos) {
    return access(program.c_str(), X_OK) == 0 ? program : std::string();
  }
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

namespace {

// Waits for `child` to exit for at most `limitSeconds`; false when it did not.
bool wait_for_exit(pid_t child, double limitSeconds, int& status) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (pidfd >= 0) {
    pollfd ready{pidfd, POLLIN, 0};
    const int timeoutMs = static_cast<int>(limitSeconds * 1000);
    int polled;
    do {
      polled = poll(&ready, 1, timeoutMs);
    } while (polled < 0 && errno == EINTR);
    close(pidfd);
    if (polled == 0) return false;
    return waitpid(child, &status, 0) == child;
  }
  // Without pidfd: poll the child's state.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    usleep(200);
  }
  return false;
}

}  // namespace

Measurement run_peer(const std::vector<std::string>& argv, const std::string& stdoutPath,
                     double limitSeconds) {
  const std::string program = find_program(argv.at(0));
  if (program.empty()) return Measurement::skipped(argv[0] + " not installed");
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return Measurement::failed("fork failed");
  if (child == 0) {
    setpgid(0, 0);  // its own group, so a stop reaches whatever it started
    const char* out = stdoutPath.empty() ? "/dev/null" : stdoutPath.c_str();
    const int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, STDOUT_FILENO);
    execv(program.c_str(), args.data());
    _exit(127);
  }
  setpgid(child, child);
  int status = 0;
  if (!wait_for_exit(child, limitSeconds, status)) {
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    Measurement over;
    over.status = Measurement::Status::over_a_minute;
    over.note = argv[0] + " stopped after " + std::to_string(static_cast<int>(limitSeconds)) + " s";
    return over;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return Measurement::failed(argv[0] + " exited with status " +
                               std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
  }
  return Measurement::took(took.count());
}

}  // namespace bench
