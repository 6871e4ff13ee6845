// A file ID that no open document has: every function that takes one prints
// its own line for it as a history line, ending in the "\r" that ends the
// history's lines, so that the next entry starts a line of its own.
#include "support/module_test.h"

namespace vardex_test {
namespace {

using UnknownFileIdTest = ModuleTest;

TEST_F(UnknownFileIdTest, EveryFunctionPrintsItsLineWithALineEnd) {
  open_xml("<r/>");
  for (const xophost::FunctionInfo& function : module().resources().functions) {
    if (function.parameters.empty() || function.parameters.front() != xophost::Kind::number)
      continue;
    // Texts every function accepts before it looks the file ID up.
    std::vector<Value> args;
    for (const xophost::Kind kind : function.parameters)
      args.push_back(kind == xophost::Kind::number ? Value(0.0) : Value(std::string("n")));
    args.front() = 4242.0;
    xophost::clear_history();
    call(function.name, args);
    // XMLcloseFile has nothing to close and says nothing, as it always did.
    if (function.name != "XMLcloseFile") {
      EXPECT_EQ(history().size(), 1u) << function.name;
    }
    for (const std::string& line : history())
      EXPECT_TRUE(!line.empty() && line.back() == '\r') << function.name << ": " << line;
  }
}

}  // namespace
}  // namespace vardex_test
