/*
 * Runs benchmark commands as child processes under a time limit and turns their wall time and peak
 * memory into ratios and medians. Rows and aims gather in two shared lists, which registration
 * objects fill as they are constructed. run_process finds the program, forks, waits and fills a
 * Run; a Rounds holds the runs of each side, and its ratios pair them by round number. Results
 * keeps each Rounds under its label, shape and element count for later lookup.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "bench.h"

namespace bench {

namespace {

const std::pair<Shape, const char*> kShapeNames[] = {{Shape::flat, "flat"},
                                                     {Shape::deep, "deep"},
                                                     {Shape::numbers, "numbers"},
                                                     {Shape::numbers_in_one, "numbers-in-one"}};

}  // namespace

const char* shape_name(Shape shape) {
  for (const auto& [known, name] : kShapeNames)
    if (known == shape) return name;
  return "?";
}

// The match is exact. An unknown name leaves *shape untouched, so test the result before reading
// it.
bool shape_of(const std::string& name, Shape* shape) {
  for (const auto& [known, known_name] : kShapeNames) {
    if (name != known_name) continue;
    *shape = known;
    return true;
  }
  return false;
}

Argv floor_job(const Context& context, const std::string& job, const Argv& arguments) {
  Argv argv = {context.floor, job, context.document.path};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

std::vector<Row>& rows() {
  // A local static is built on the first call, so registration objects in other source files can
  // add rows during static initialization, whatever order those files are initialized in.
  static std::vector<Row> all;
  return all;
}

Registration::Registration(std::vector<Row> added) {
  for (Row& row : added) rows().push_back(std::move(row));
}

std::vector<Aim>& aims() {
  static std::vector<Aim> all;
  return all;
}

AimRegistration::AimRegistration(std::vector<Aim> added) {
  for (Aim& aim : added) aims().push_back(std::move(aim));
}

std::string find_program(const std::string& program) {
  // A name with a slash is taken as a path and not looked up in PATH, as a shell does.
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

// Waits until `child` has exited or `limitSeconds` have passed; false when it
// is still running.
bool exited_in_time(pid_t child, double limitSeconds) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  // A pidfd becomes readable when its process ends, so poll wakes at once; a result of 0 means the
  // limit ran out.
  if (pidfd >= 0) {
    pollfd ready{pidfd, POLLIN, 0};
    int polled;
    do {
      polled = poll(&ready, 1, static_cast<int>(limitSeconds * 1000));
    } while (polled < 0 && errno == EINTR);
    close(pidfd);
    return polled != 0;
  }
  // Without pidfd: look at the child's state now and then, leaving it unreaped.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t info{};
    // WNOWAIT keeps the child waitable, because run_process still has to collect its status and
    // resource usage with wait4.
    if (waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child) {
      return true;
    }
    usleep(200);
  }
  return false;
}

}  // namespace

Run run_process(const Argv& argv, double limitSeconds) {
  Run run;
  const std::string program = find_program(argv.at(0));
  if (program.empty()) {
    run.note = argv[0] + " not installed";
    return run;
  }
  // Built before the fork, so the child allocates nothing: count_instructions forks from several
  // threads, and another one may hold the allocator's lock at that moment.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    run.status = Run::Status::failed;
    run.note = "fork failed";
    return run;
  }
  if (child == 0) {
    setpgid(0, 0);  // its own group, so a stop reaches whatever it started
    const int fd = open("/dev/null", O_WRONLY);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    }
    execv(program.c_str(), args.data());
    // _exit skips the exit handlers and buffered output inherited from the parent; 127 reaches the
    // parent as a failed run.
    _exit(127);
  }
  // Set on both sides of the fork, so the group exists before the kill below whichever process
  // runs first.
  setpgid(child, child);
  const bool inTime = exited_in_time(child, limitSeconds);
  if (!inTime) kill(-child, SIGKILL);
  int status = 0;
  rusage usage{};
  // Reaps the child after a kill too, and reports the usage of this child alone rather than of all
  // children so far.
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!inTime) {
    run.status = Run::Status::over_the_limit;
    run.note = argv[0] + " stopped after " + std::to_string(static_cast<int>(limitSeconds)) + " s";
    return run;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.status = Run::Status::failed;
    run.note = argv[0] + " exited with status " +
               std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return run;
  }
  run.status = Run::Status::ok;
  run.seconds = took.count();
  run.peakKiB = usage.ru_maxrss;
  return run;
}

namespace {

std::vector<double> ratios(const std::vector<Run>& ours, const std::vector<Run>& theirs,
                           double (*measure)(const Run&)) {
  std::vector<double> result;
  for (size_t round = 0; round < ours.size() && round < theirs.size(); ++round) {
    // A round counts only when both sides succeeded and the divisor is positive: ours 2 s and 3 s
    // against theirs 1 s and a failure gives {2}.
    if (ours[round].ok() && theirs[round].ok() && measure(theirs[round]) > 0) {
      result.push_back(measure(ours[round]) / measure(theirs[round]));
    }
  }
  return result;
}

}  // namespace

std::vector<double> Rounds::time_ratios(const std::vector<Run>& other) const {
  return ratios(module, other, [](const Run& run) { return run.seconds; });
}

std::vector<double> Rounds::memory_ratios(const std::vector<Run>& other) const {
  return ratios(module, other, [](const Run& run) { return static_cast<double>(run.peakKiB); });
}

// Takes a copy because it sorts. An even count averages the middle two: {4, 1, 2, 10} gives (2 +
// 4) / 2 = 3.
std::optional<double> median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::optional<double> least(const std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  return *std::min_element(values.begin(), values.end());
}

std::optional<double> median_seconds(const std::vector<Run>& runs) {
  std::vector<double> seconds;
  for (const Run& run : runs) {
    if (run.ok()) seconds.push_back(run.seconds);
  }
  return median(seconds);
}

// Returns 0 when no run succeeded, which memory_cell shows as "-".
long most_memory(const std::vector<Run>& runs) {
  long most = 0;
  for (const Run& run : runs) {
    if (run.ok()) most = std::max(most, run.peakKiB);
  }
  return most;
}

void Results::record(const std::string& label, Shape shape, size_t elements, Rounds rounds) {
  entries_.push_back({label, shape, elements, std::move(rounds)});
}

const Rounds* Results::find(const std::string& label, Shape shape, size_t elements) const {
  // Recording never replaces an entry, so for a key recorded twice the first one is found.
  for (const Entry& entry : entries_) {
    if (entry.label == label && entry.shape == shape && entry.elements == elements) {
      return &entry.rounds;
    }
  }
  return nullptr;
}

}  // namespace bench
