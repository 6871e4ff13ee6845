// Reads a Windows PE file (a DLL, an .xop): the names it exports, and its
// resources the way Windows finds them for Igor (the resource section's tree
// of type, name and language). Portable: it reads the file's bytes, on any
// system.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vardex_test {

// The names in the export table, in its (alphabetical) order. Throws
// std::runtime_error as PeResources does.
std::vector<std::string> pe_exported_names(const std::string& path);

class PeResources {
 public:
  // Throws std::runtime_error for a file that is not a PE file or whose
  // resource tree does not fit in it.
  explicit PeResources(const std::string& path);

  // The bytes of the resource of a type given by name ("XOPI", "STR#") and a
  // number, in its first language; null when the file has none.
  const std::vector<uint8_t>* find(const std::string& type, uint16_t number) const;

 private:
  std::map<std::pair<std::string, uint16_t>, std::vector<uint8_t>> resources_;
};

}  // namespace vardex_test
