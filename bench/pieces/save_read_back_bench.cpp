// What reading a saved file back costs: for flat documents of n elements (the
// shape of the main benchmark), the time to write the file and the time to
// read it back through the same descriptor, as every save does before the new
// file replaces the old one, and the peak memory that read adds, beside a
// full parse of the same file (which would build a second tree).
//
//   save_read_back_bench [n ...]     default: 10000 100000 1000000
//
// The memory columns are the growth of the process's peak resident size, so
// each size runs in a child process of its own.
#include <libxml/parser.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "xml/parse_document.h"
#include "xml/serialise_document.h"

using namespace vardex;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string flat_document(long elements) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n";
  for (long i = 1; i <= elements; ++i) {
    text += "<item id=\"" + std::to_string(i) + "\" kind=\"" + (i % 2 ? "odd" : "even") + "\">" +
            std::to_string(i) + ".5 " + std::to_string(i * 2) + " -" + std::to_string(i % 97) +
            "e-3</item>\n";
  }
  return text + "</data>\n";
}

// One size, in this process: the row of the table.
int measure(long elements, const std::string& folder) {
  const std::string source = folder + "/source.xml";
  std::ofstream(source, std::ios::binary) << flat_document(elements);
  platform::File sourceFile = platform::open_for_reading(source);
  ReadRefusal refusal;
  const xml::Doc doc = parse_document(sourceFile, source, refusal);
  if (!doc) return 1;

  const std::string target = folder + "/saved.xml";
  platform::NewFileBeside file(target);
  if (!file.file.is_open()) return 1;
  auto start = std::chrono::steady_clock::now();
  const bool written = serialise_document(
      doc.get(), TextEncoding::document,
      [&](const char* bytes, size_t count) { return file.file.write_all(bytes, count); });
  const bool synced = written && file.file.sync();
  const double write = seconds_since(start);
  if (!synced || !file.file.rewind()) return 1;

  const long before = peak_kib();
  start = std::chrono::steady_clock::now();
  const ByteSource saved = [&](char* bytes, size_t room) {
    return file.file.read_some(bytes, room);
  };
  const bool readable = reads_back(saved, xml::chars(doc->encoding));
  const double readBack = seconds_since(start);
  const long readBackGrowth = peak_kib() - before;

  start = std::chrono::steady_clock::now();
  platform::File savedFile = platform::open_for_reading(file.path);
  const xml::Doc again = parse_document(savedFile, file.path, refusal);
  const double parse = seconds_since(start);
  const long parseGrowth = peak_kib() - before;
  platform::remove_file(file.path);
  if (!readable || !again) return 1;

  std::printf("%9ld  %10.1f  %10.1f  %7.0f%%  %10.1f  %12ld  %12ld\n", elements,
              write * 1e9 / elements, readBack * 1e9 / elements, 100 * readBack / write,
              parse * 1e9 / elements, readBackGrowth, parseGrowth);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  char folder[] = "/tmp/vardex-read-back-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;

  std::printf("ns per element; memory: growth of the peak resident size in KiB\n");
  std::printf("%9s  %10s  %10s  %8s  %10s  %12s  %12s\n", "elements", "write", "read-back",
              "of write", "full parse", "read-back KiB", "full parse KiB");
  int failures = 0;
  for (const long elements : sizes) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      const int code = measure(elements, folder);
      std::fflush(stdout);
      _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("%9ld  failed\n", elements);
      ++failures;
    }
  }
  std::remove((std::string(folder) + "/source.xml").c_str());
  rmdir(folder);
  return failures == 0 ? 0 : 1;
}
