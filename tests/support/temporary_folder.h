// A new folder among the system's temporary files, for the files a test
// writes. Header-only, so that the fuzz programs use it too.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace vardex_test {

// Makes PREFIX-XXXXXX (six random letters and digits) in the temporary folder.
inline std::filesystem::path make_temporary_folder(const std::string& prefix) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + "-";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) return base / name;
  }
  throw std::runtime_error("cannot make a folder in " + base.string());
}

}  // namespace vardex_test
