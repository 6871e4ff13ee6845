// vardex_bench: times the module's functions and peer tools on generated
// documents and prints the time per element at each size.
//
//   vardex_bench [--sizes 10000,100000,1000000] [--shapes flat,deep] [--repeat 3]
//                [--work DIR] [--xop PATH] [--only LABEL]... [--no-peers]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bench.h"

namespace {

struct Options {
  std::vector<size_t> sizes = {10000, 100000, 1000000};
  std::vector<bench::Shape> shapes = {bench::Shape::flat, bench::Shape::deep};
  int repeat = 3;
  std::string work;
  std::string xop = VARDEX_MODULE_PATH;
  std::vector<std::string> only;
  bool peers = true;
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, separator)) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--sizes") {
      options.sizes.clear();
      for (const std::string& size : split(value(), ',')) options.sizes.push_back(std::stoul(size));
    } else if (arg == "--shapes") {
      options.shapes.clear();
      for (const std::string& shape : split(value(), ',')) {
        if (shape != "flat" && shape != "deep") throw std::invalid_argument("shape " + shape);
        options.shapes.push_back(shape == "flat" ? bench::Shape::flat : bench::Shape::deep);
      }
    } else if (arg == "--repeat") {
      options.repeat = std::max(1, std::stoi(value()));
    } else if (arg == "--work") {
      options.work = value();
    } else if (arg == "--xop") {
      options.xop = value();
    } else if (arg == "--only") {
      options.only.push_back(value());
    } else if (arg == "--no-peers") {
      options.peers = false;
    } else {
      throw std::invalid_argument("unknown option " + arg);
    }
  }
  return options;
}

bool wanted(const Options& options, const bench::Case& row) {
  if (!options.peers && row.section == bench::Section::peer) return false;
  if (options.only.empty()) return true;
  return std::find(options.only.begin(), options.only.end(), row.label) != options.only.end();
}

// The least time of `repeat` runs; the first run that does not succeed ends it.
bench::Measurement measure(const bench::Case& row, bench::Context& context, int repeat) {
  bench::Measurement best;
  for (int run = 0; run < repeat; ++run) {
    xophost::clear_data_folder();
    xophost::clear_history();
    context.module.new_experiment();
    bench::Measurement measurement = row.run(context);
    if (measurement.status != bench::Measurement::Status::ok) return measurement;
    if (run == 0 || measurement.seconds < best.seconds) best = measurement;
  }
  xophost::clear_data_folder();
  context.module.new_experiment();
  return best;
}

bench::Measurement sum_of(const bench::Case& row, const bench::Results& results,
                          bench::Shape shape, size_t elements) {
  double total = 0;
  for (const std::string& part : row.sumOf) {
    const std::optional<double> seconds = results.seconds(part, shape, elements);
    if (!seconds) return bench::Measurement::skipped(part + " has no time");
    total += *seconds;
  }
  return bench::Measurement::took(total);
}

std::string size_name(size_t size) {
  size_t power = 0;
  size_t rest = size;
  while (rest >= 10 && rest % 10 == 0) {
    rest /= 10;
    ++power;
  }
  if (rest == 1 && power > 0) return "10^" + std::to_string(power);
  return std::to_string(size);
}

std::string cell_text(const bench::Measurement* measurement, size_t elements) {
  if (measurement == nullptr) return "-";
  char text[64];
  switch (measurement->status) {
    case bench::Measurement::Status::ok:
      std::snprintf(text, sizeof text, "%.0f", measurement->seconds * 1e9 / elements);
      return text;
    case bench::Measurement::Status::over_a_minute:
      return "> 1 min";
    case bench::Measurement::Status::failed:
      return "failed";
    case bench::Measurement::Status::skipped:
      break;
  }
  return "n/a";
}

void print_table(const Options& options, const bench::Results& results) {
  for (const bench::Shape shape : options.shapes) {
    std::printf("\n%s document: time per element in ns (least of %d runs)\n",
                bench::shape_name(shape), options.repeat);
    std::printf("| %-34s |", "row");
    for (const size_t size : options.sizes) std::printf(" %9s |", size_name(size).c_str());
    std::printf(" %7s | %11s |\n", "spread", "s at largest");
    std::printf("|%s|", std::string(36, '-').c_str());
    for (size_t i = 0; i < options.sizes.size(); ++i) std::printf("%s|", std::string(11, '-').c_str());
    std::printf("%s|%s|\n", std::string(9, '-').c_str(), std::string(13, '-').c_str());
    for (const bench::Case& row : bench::cases()) {
      if (!wanted(options, row)) continue;
      std::printf("| %-34s |", row.label.c_str());
      double least = INFINITY;
      double most = 0;
      for (const size_t size : options.sizes) {
        std::printf(" %9s |", cell_text(results.find(row.label, shape, size), size).c_str());
        if (const std::optional<double> each = results.per_element(row.label, shape, size)) {
          least = std::min(least, *each);
          most = std::max(most, *each);
        }
      }
      char spread[32] = "-";
      if (most > 0) std::snprintf(spread, sizeof spread, "%.2fx", most / least);
      char largest[32] = "-";
      if (const std::optional<double> seconds =
              results.seconds(row.label, shape, options.sizes.back())) {
        std::snprintf(largest, sizeof largest, "%.3f", *seconds);
      }
      std::printf(" %7s | %11s |\n", spread, largest);
    }
    for (const bench::Case& row : bench::cases()) {
      if (!wanted(options, row)) continue;
      for (const size_t size : options.sizes) {
        const bench::Measurement* measurement = results.find(row.label, shape, size);
        if (measurement != nullptr && !measurement->note.empty() &&
            measurement->status != bench::Measurement::Status::ok) {
          std::printf("  %s at %s: %s\n", row.label.c_str(), size_name(size).c_str(),
                      measurement->note.c_str());
          break;
        }
      }
    }
    for (const bench::Case& row : bench::cases()) {
      if (wanted(options, row) && !row.detail.empty()) {
        std::printf("  %s: %s\n", row.label.c_str(), row.detail.c_str());
      }
    }
  }
}

std::string machine() {
  std::string model = "unknown CPU";
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  return std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " processors (nproc), " + model;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parse_options(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "vardex_bench: " << error.what() << "\n";
    return 2;
  }
  std::string work = options.work;
  if (work.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vardex-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    work = pattern;
  }
  std::filesystem::create_directories(work + "/scratch");

  const std::unique_ptr<xophost::Module> module = xophost::Module::load(options.xop);
  if (module->refused()) {
    std::cerr << "vardex_bench: the module refused the host\n";
    return 1;
  }

  // Sums are worked out from rows measured before them.
  std::stable_sort(bench::cases().begin(), bench::cases().end(),
                   [](const bench::Case& a, const bench::Case& b) { return a.section < b.section; });
  bench::Results results;
  results.set_sizes(options.sizes);
  for (const bench::Shape shape : options.shapes) {
    for (const size_t size : options.sizes) {
      std::cerr << "generating " << bench::shape_name(shape) << " " << size_name(size) << "\n";
      const bench::Document document = bench::generate_document(shape, size, work);
      bench::Context context{*module, document, work + "/scratch"};
      for (const bench::Case& row : bench::cases()) {
        if (!wanted(options, row)) continue;
        bench::Measurement measurement;
        if (row.sumOf.empty()) {
          std::cerr << "  " << row.label << "\n";
          measurement = measure(row, context, options.repeat);
        } else {
          measurement = sum_of(row, results, shape, size);
        }
        results.record(row.label, shape, size, measurement);
      }
      std::filesystem::remove(document.path);
      for (const auto& entry : std::filesystem::directory_iterator(work + "/scratch")) {
        std::filesystem::remove_all(entry.path());
      }
    }
  }
  if (options.work.empty()) std::filesystem::remove_all(work);

  std::printf("Machine: %s\n", machine().c_str());
  print_table(options, results);
  if (!bench::aims().empty()) std::printf("\nAims\n");
  for (const bench::Aim& aim : bench::aims()) {
    std::printf("- %s: %s\n", aim.text.c_str(), aim.judge(results).c_str());
  }
  return 0;
}
