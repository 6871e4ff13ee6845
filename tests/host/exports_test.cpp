// The module exports its entry point and nothing else: every other symbol it
// defines stays inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_system.h"

namespace vardex_test {
namespace {

TEST(ModuleExports, OnlyXOPMain) {
  EXPECT_EQ(exported_names(VARDEX_MODULE_PATH), std::vector<std::string>{"XOPMain"});
}

}  // namespace
}  // namespace vardex_test
