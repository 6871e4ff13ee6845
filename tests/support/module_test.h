// The fixture every module suite builds on: a fresh host state, the built
// module loaded through the host's loader, calls through real parameter
// blocks, and a temporary folder for the files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_system.h"
#include "xophost/host.h"

namespace vardex_test {

using xophost::CallOutcome;
using xophost::Value;
inline const std::optional<std::string> null_string = std::nullopt;

// Path of a file under tests/data.
std::string data_path(const std::string& name);
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Calls `name` and checks that no Handle the module received outlives the call.
  CallOutcome call(const std::string& name, const std::vector<Value>& args);

  // Opens `path` with XMLopenFile and returns the file ID; fails the test when
  // the document does not open.
  double open_document(const std::string& path);
  // Writes `xml` to a file in the temporary folder and opens it.
  double open_xml(const std::string& xml, const std::string& fileName = "doc.xml");

  // Replaces the loaded module with the same module linked into the test
  // program, whose libxml2 is this process's: for a test that fails libxml2's
  // allocations or sets its state, which the loaded module's own static copy
  // of libxml2 keeps to itself.
  void link_module();

  // A path inside this test's own temporary folder (removed after the test).
  std::string temp_path(const std::string& name) const;

  std::vector<std::string> history() const { return xophost::history(); }
  const xophost::Wave* wave(const std::string& name) const { return xophost::find_wave(name); }
  xophost::Module& module() { return *module_; }

  std::unique_ptr<xophost::Module> module_;
  std::string tempDir_;
};

// A module linked with the XOP Toolkit does some host operations inside
// itself on Windows (XOPSupport's own code), where a host can neither fail
// nor count them. A test notes each operation it would fail or count here,
// checks what the host does see, and ends as skipped, naming each unseen
// operation and why:
//   UnseenByHost unseen;
//   for (const Case& c : cases) { if (!unseen.sees(c.operation)) continue; ... }
//   if (unseen) GTEST_SKIP() << unseen;
class UnseenByHost {
 public:
  // Whether the host sees `operation` in the module under test; an operation
  // it does not see is noted.
  bool sees(const std::string& operation);
  explicit operator bool() const { return !noted_.empty(); }
  friend std::ostream& operator<<(std::ostream& out, const UnseenByHost& unseen);

 private:
  std::vector<std::string> noted_;
};

// Ends the test as skipped when the host cannot see `operation`.
#define SKIP_UNLESS_HOST_SEES(operation) \
  if (::vardex_test::UnseenByHost unseen_; !unseen_.sees(operation)) GTEST_SKIP() << unseen_

// The number or the string of an outcome's result.
double number_of(const CallOutcome& outcome);
std::optional<std::string> string_of(const CallOutcome& outcome);

}  // namespace vardex_test
