// xophost [--xop PATH] [--transcript FILE] [--version] [SCRIPT | -]
// Runs Igor-style command lines against a module loaded the way Igor loads it.
#include <getopt.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "console.h"
#include "host_link.h"
#include "interpreter.h"
#include "session.h"
#include "terminal.h"
#include "transcript.h"

namespace {

using namespace xophost::cli;

constexpr const char* kUsage =
    "usage: xophost [--xop PATH] [--transcript FILE] [--version] [SCRIPT | -]\n"
    "  SCRIPT             a file of command lines to run; '-' reads them from standard input.\n"
    "                     Without SCRIPT, a terminal on standard input gives a prompt.\n"
    "  --xop PATH         the module to load (default: the one the build made)\n"
    "  --transcript FILE  write every call and message as one JSON object a line\n"
    "  --version          print the versions of Vardex and of the libxml2 it is built with\n"
    "  --                 ends the options, for a SCRIPT whose name begins with '-'\n";

// Holds copies of the option values, so it does not depend on the argument storage.
struct Options {
  std::string modulePath;
  std::optional<std::string> transcriptPath;
  std::optional<std::string> script;  // "-" for standard input
};

constexpr const char* kVersion =
    "xophost " VARDEX_VERSION ", Vardex built with libxml2 " VARDEX_LIBXML2_RELEASE "\n";

constexpr const char* kBanner = "Vardex " VARDEX_VERSION " with libxml2 " VARDEX_LIBXML2_RELEASE
                                ": help lists the functions, Ctrl-D ends";

// Returns nullopt after printing what is wrong, or with `answer` set to the
// help or version text asked for. An option's value may follow it or be
// joined to it: --xop PATH or --xop=PATH.
std::optional<Options> parse_options(int argc, char** argv, const char*& answer) {
  // Below ' ', so that an option character in optopt tells a short option apart.
  enum { kXop = 1, kTranscript, kHelp, kVersionOption };
  const option longOptions[] = {
      {"xop", required_argument, nullptr, kXop},
      {"transcript", required_argument, nullptr, kTranscript},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersionOption},
      {nullptr, 0, nullptr, 0},
  };
  Options options;
  // Also needs the leading colon in ":h" below, which makes getopt_long answer ':' for a missing
  // value, apart from '?' for an unknown option.
  opterr = 0;  // the messages below say it in this program's words
  for (int chosen; (chosen = getopt_long(argc, argv, ":h", longOptions, nullptr)) != -1;) {
    switch (chosen) {
      // A repeated option overwrites the earlier value, so the last one counts.
      case kXop: options.modulePath = optarg; break;
      case kTranscript: options.transcriptPath = optarg; break;
      case 'h':
      // Parsing stops here, so mistakes in later options go unreported.
      case kHelp: answer = kUsage; return std::nullopt;
      case kVersionOption: answer = kVersion; return std::nullopt;
      case ':':
        std::cerr << "xophost: " << argv[optind - 1] << " needs a value\n" << kUsage;
        return std::nullopt;
      default:
        // optopt holds the letter of an unknown short option. For --version=1, a value where none
        // is allowed, it holds kVersionOption, which is 4 and below ' ', so the whole argument is
        // shown instead.
        std::cerr << "xophost: unknown option "
                  << (optopt > ' ' ? std::string("-") + static_cast<char>(optopt)
                                   : argv[optind - 1])
                  << "\n"
                  << kUsage;
        return std::nullopt;
    }
  }
  if (argc - optind > 1) {
    std::cerr << "xophost: one script at a time\n" << kUsage;
    return std::nullopt;
  }
  if (optind < argc) options.script = argv[optind];
  // An empty value, as in --xop=, also selects the default module.
  if (options.modulePath.empty()) options.modulePath = xophost::default_module_path();
  return options;
}

bool read_all(std::istream& in, std::string& text) {
  std::ostringstream bytes;
  // An empty input sets the failure bit on `bytes`, not on `in`, so an empty script is read as
  // empty text.
  bytes << in.rdbuf();
  text = bytes.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments = program_arguments(argc, argv);
  // getopt_long wants a writable, null-terminated array of pointers. These point into `arguments`,
  // which must not change while they are in use; the closing null is left out of the count passed
  // on.
  std::vector<char*> argumentPointers;
  for (std::string& argument : arguments) argumentPointers.push_back(argument.data());
  argumentPointers.push_back(nullptr);
  const char* answer = nullptr;
  const std::optional<Options> options =
      parse_options(static_cast<int>(arguments.size()), argumentPointers.data(), answer);
  // Help and version go to standard output with status 0; a usage mistake has already been printed
  // and ends with 2. Failures with files or the module end with 1.
  if (!options) {
    if (answer != nullptr) std::cout << answer;
    return answer != nullptr ? 0 : 2;
  }

  // An explicit '-' is never interactive, even on a terminal: all of standard input is read before
  // the first statement runs.
  const bool interactive = !options->script && standard_input_is_terminal();
  std::string text;
  std::string source = "<stdin>";
  if (!interactive) {
    if (options->script && *options->script != "-") {
      source = *options->script;
      // Binary mode leaves line ends as they are; parse_script accepts each form itself.
      std::ifstream file(std::filesystem::u8path(source), std::ios::binary);
      if (!file || !read_all(file, text)) {
        std::cerr << "xophost: cannot read " << source << ": " << std::strerror(errno) << "\n";
        return 1;
      }
    } else if (!read_all(std::cin, text)) {
      std::cerr << "xophost: cannot read standard input\n";
      return 1;
    }
  }

  // Opened after the script has been read, because opening truncates: an unreadable script leaves
  // an earlier transcript untouched. The stream is declared first so that it outlives the
  // Transcript writing to it.
  std::unique_ptr<std::ofstream> transcriptFile;
  std::unique_ptr<Transcript> transcript;
  if (options->transcriptPath) {
    transcriptFile = std::make_unique<std::ofstream>(
        std::filesystem::u8path(*options->transcriptPath), std::ios::binary | std::ios::trunc);
    if (!*transcriptFile) {
      std::cerr << "xophost: cannot write the transcript " << *options->transcriptPath << ": "
                << std::strerror(errno) << "\n";
      return 1;
    }
    transcript = std::make_unique<Transcript>(*transcriptFile);
  }

  std::unique_ptr<HostLink> host;
  try {
    // Throws both when loading fails and when the module refuses the host.
    host = load_module(options->modulePath);
  } catch (const std::exception& failure) {
    std::cerr << "xophost: cannot load the module " << options->modulePath << ": " << failure.what()
              << "\n";
    return 1;
  }

  Console console(std::cout);
  SessionEnd end{0, 0};
  {
    // The inner block destroys the interpreter before the transcript is flushed, and while the
    // host, console and transcript it was given still exist.
    Interpreter interpreter(*host, console, transcript.get());
    end = interactive ? run_interactive(kBanner, interpreter, console, std::cerr)
                      : run_script(text, source, interpreter, console, std::cerr);
    // Comes before the warnings are taken, so one raised by the unload message is shown too.
    interpreter.finish(end.lastLine);
    for (const std::string& warning : interpreter.take_warnings())
      std::cerr << "xophost: warning: " << warning << "\n";
    console.end_line();
  }
  // Buffered output may fail only now, for instance on a full disk. That replaces the session's
  // own status with 1.
  if (transcriptFile && !transcriptFile->flush()) {
    std::cerr << "xophost: writing the transcript failed\n";
    return 1;
  }
  return end.status;
}
