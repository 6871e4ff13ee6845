// The module exports its entry point and nothing else: every other symbol it
// defines stays inside it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> defined_dynamic_symbols(const std::string& library) {
  const std::string command = "nm -D --defined-only --format=posix '" + library + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> names;
  char line[4096];
  while (pipe && fgets(line, sizeof line, pipe.get())) {
    std::string name(line);
    names.push_back(name.substr(0, name.find(' ')));
  }
  return names;
}

TEST(ModuleExports, OnlyXOPMain) {
  EXPECT_EQ(defined_dynamic_symbols(VARDEX_MODULE_PATH), std::vector<std::string>{"XOPMain"});
}

}  // namespace
