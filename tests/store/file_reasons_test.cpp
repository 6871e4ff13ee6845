// A file that cannot be opened is named after the function's line by the path
// the system took, and the system says why; the reason is kept for
// XMLlastErrors. Save failures say so too (reasons_test.cpp,
// system_refusals_test.cpp).
#include <filesystem>

#include "host/error_codes.h"
#include "support/failing_files.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kNotOpened[] =
    "XMLopenfile: File(path) to open doesn't exist, or file can't be opened\r";

class FileReasonsTest : public ModuleTest {
 protected:
  CallOutcome create(const std::string& path) {
    return call("XMLcreateFile", {path, std::string("r"), std::string(""), std::string("")});
  }
};

TEST_F(FileReasonsTest, ARelativePathSaysWhichFolderItWasTakenFrom) {
  const std::string name = "vardex-no-such-file.xml";
  const std::string full = (std::filesystem::current_path() / name).u8string();
  const CallOutcome outcome = call("XMLopenFile", {name});
  EXPECT_EQ(number_of(outcome), -2);
  EXPECT_EQ(history(),
            (std::vector<std::string>{kNotOpened, name + " (relative to the current folder, so " +
                                                      full + "): " + kNoSuchFile + "\r"}));
}

TEST_F(FileReasonsTest, AFileXMLcreateFileCannotOpenIsNamedWithTheSystemsReason) {
  std::filesystem::create_directory(std::filesystem::u8path(temp_path("folder")));
  const struct {
    const char* what;
    std::string path;
    std::string why;
  } cases[] = {
      {"a folder that is not there", temp_path("gone/new.xml"), kNoSuchFolder},
      {"a folder", temp_path("folder"), kIsAFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    const CallOutcome outcome = create(c.path);
    EXPECT_NE(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_EQ(history(), std::vector<std::string>{c.path + ": " + c.why + "\r"});
    EXPECT_EQ(number_of(call("XMLlastErrors", {})), 1);
  }
}

// The host refuses; the module asks the system again, by calls that change
// nothing, and tells what it says, or that it said nothing against the file.
TEST_F(FileReasonsTest, WhenTheHostRefusesTheSystemIsAskedWhy) {
  SKIP_UNLESS_HOST_SEES("XOPOpenFile");
  link_module();  // its file layer is this program's
  const std::string folder = temp_path("f");
  std::filesystem::create_directory(std::filesystem::u8path(folder));
  const std::string path = folder + "/new.xml";
  const struct {
    const char* what;
    const char* failing;  // the module's file-layer call that fails, if any
    std::string reason;
  } cases[] = {
      {"the folder forbids new files", "new_file_beside", "Permission denied"},
      {"nothing against it", nullptr,
       "the host did not open it (code " + std::to_string(FILE_OPEN_ERROR) + ")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    xophost::fail_call("XOPOpenFile", 1, FILE_OPEN_ERROR);
    FailingFiles files;
    if (c.failing != nullptr) files.fail_call(c.failing, 1, c.reason, true);
    const CallOutcome outcome = create(path);
    EXPECT_EQ(outcome.code, FILE_OPEN_ERROR);
    EXPECT_EQ(history(), std::vector<std::string>{path + ": " + c.reason + "\r"});
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::u8path(folder)))
        << "nothing left behind by the asking";
  }
}

}  // namespace
}  // namespace vardex_test
