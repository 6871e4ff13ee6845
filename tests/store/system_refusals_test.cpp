// What the user sees when the system refuses the module a file: one row for
// each refusal, made by failing one call of the module's file layer, so that
// every row runs on every system and for root as for anyone. The tests that
// make the system itself refuse (an unreadable file, a full disk, a size
// limit, extended attributes, a device) stay beside these where the system
// can be made to.
#include <algorithm>
#include <filesystem>

#include "host/error_codes.h"
#include "support/failing_files.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kDocument[] = "<root><item>1</item></root>";
const char kSaved[] = "<?xml version=\"1.0\"?>\n<root>\n  <item>1</item>\n</root>\n";
const char kSchema[] = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>";
const char kLeft[] = "; the file was left as it was\r";
const char kPartly[] = "; the file may hold part of the new text\r";

enum class Call { open, validate, save };
// What the file holds afterwards: what it held, the saved text, or, as the
// history says then, maybe part of it.
enum class Held { former, saved, partly };

struct Refusal {
  const char* what;
  Call call;
  const char* operation;  // the one call of it that fails, the first of the call
  const char* why;        // the system's message
  bool forbidden;         // the folder forbids new files
  bool otherName;         // the file has a second name, so a save writes in place
  int code;
  // The function's line, if any, and the reason under it: "" for none.
  std::string line;
  std::string reason;
  Held held;
};

const std::vector<Refusal>& refusals() {
  static const std::vector<Refusal> table = {
      {"unreadable document counts as missing", Call::open, "open_for_reading", "Permission denied",
       false, false, 0, "XMLopenfile: File(path) to open doesn't exist, or file can't be opened\r",
       "Permission denied", Held::former},
      // libxml2 alone would call a read cut short an empty document.
      {"document not read to its end", Call::open, "read_some", "Input/output error", false, false,
       0, "XMLopenfile: File(path) to open doesn't exist, or file can't be opened\r",
       "could not read the file: Input/output error", Held::former},
      {"unreadable schema counts as missing", Call::validate, "open_for_reading",
       "Permission denied", false, false, FILE_NOT_FOUND,
       "XMLschemaValidate: File(path) to schema doesn't exist, or file can't be opened\r",
       "Permission denied", Held::former},
      {"schema not read to its end", Call::validate, "read_some", "Input/output error", false,
       false, FILE_NOT_FOUND,
       "XMLschemaValidate: File(path) to schema doesn't exist, or file can't be opened\r",
       "could not read the file: Input/output error", Held::former},
      {"folder gone", Call::save, "new_file_beside", "No such file or directory", false, false,
       SAVE_FAILED, kLeft, "could not create the new file beside it: No such file or directory",
       Held::former},
      {"disk full for the new file", Call::save, "write_all", "No space left on device", false,
       false, SAVE_FAILED, kLeft, "could not write the new file beside it: No space left on device",
       Held::former},
      {"new file not put on the disk", Call::save, "sync", "Input/output error", false, false,
       SAVE_FAILED, kLeft, "could not put the new file beside it on the disk: Input/output error",
       Held::former},
      {"new file not read back", Call::save, "read_some", "Input/output error", false, false,
       SAVE_FAILED, kLeft, "could not read the new file beside it back: Input/output error",
       Held::former},
      {"permissions not given", Call::save, "take_mode", "Operation not permitted", false, false,
       SAVE_FAILED, kLeft,
       "could not give the new file beside it the file's permissions: Operation not permitted",
       Held::former},
      {"rename refused", Call::save, "move_over", "Device or resource busy", false, false,
       SAVE_FAILED, kLeft,
       "could not put the new file in the file's place: Device or resource busy", Held::former},
      {"file not opened for writing in place", Call::save, "open_for_writing", "Permission denied",
       false, true, SAVE_FAILED, kLeft, "could not open the file for writing: Permission denied",
       Held::former},
      {"no room for the text in place (size limit)", Call::save, "reserve", "File too large", false,
       true, SAVE_FAILED, kLeft, "could not reserve room on the disk for the text: File too large",
       Held::former},
      {"device refusing writes in place", Call::save, "write_all", "No space left on device", false,
       true, SAVE_FAILED, kPartly, "could not write the file: No space left on device",
       Held::partly},
      {"file not cut in place", Call::save, "truncate", "Operation not permitted", false, true,
       SAVE_FAILED, kPartly,
       "could not cut the file to the length of the text: Operation not permitted", Held::partly},
      // What a new file could not keep of the former one is kept by writing in place.
      {"folder forbids new files", Call::save, "new_file_beside", "Permission denied", true, false,
       0, "", "", Held::saved},
      {"another owner's file", Call::save, "take_owner", "Operation not permitted", false, false, 0,
       "", "", Held::saved},
      {"extended attributes the new file cannot carry", Call::save, "take_extended_attributes_of",
       "Operation not supported", false, false, 0, "", "", Held::saved},
  };
  return table;
}

class SystemRefusalsTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    link_module();  // its file layer is this program's
  }

  std::vector<std::string> names_in(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder)))
      names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SystemRefusalsTest, EachRefusalIsToldAndLeavesTheFileAsTheRuleSays) {
  for (const Refusal& r : refusals()) {
    SCOPED_TRACE(r.what);
    const std::string folder = temp_path(r.what);
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const std::string path = folder + "/a.xml";
    write_file(path, kDocument);
    write_file(folder + "/a.xsd", kSchema);
    if (r.otherName)
      std::filesystem::create_hard_link(std::filesystem::u8path(path),
                                        std::filesystem::u8path(folder + "/b.xml"));
    const double fileID = r.call == Call::open ? -1 : open_document(path);
    const std::vector<std::string> namesBefore = names_in(folder);
    const FileIdentity before = identity_of(path);
    xophost::clear_history();

    FailingFiles files;
    files.fail_call(r.operation, 1, r.why, r.forbidden);
    CallOutcome outcome;
    switch (r.call) {
      case Call::open:
        outcome = call("XMLopenFile", {path});
        EXPECT_EQ(number_of(outcome), -2);
        break;
      case Call::validate: outcome = call("XMLschemaValidate", {fileID, folder + "/a.xsd"}); break;
      case Call::save:
        outcome = call("XMLSAVEFILE", {fileID});
        EXPECT_EQ(number_of(outcome), r.code == 0 ? 0 : -1);
        break;
    }
    EXPECT_EQ(files.call_count(r.operation), 1) << "the failed call was not tried again";
    EXPECT_EQ(outcome.code, r.code);

    std::vector<std::string> told;
    if (!r.line.empty())
      told.push_back(r.call == Call::save
                         ? "XMLsavefile: The document could not be saved to " + path + r.line
                         : r.line);
    // A save names the file it writes as the system gives it, in its own separators.
    const std::string readFile =
        r.call == Call::validate ? folder + "/a.xsd: "
        : r.call == Call::save   ? std::filesystem::u8path(path).make_preferred().u8string() + ": "
                                 : path + ": ";
    if (!r.reason.empty()) told.push_back(readFile + r.reason + "\r");
    EXPECT_EQ(history(), told);
    if (r.held != Held::partly) {
      EXPECT_EQ(read_file(path), r.held == Held::saved ? kSaved : kDocument);
    }
    EXPECT_EQ(identity_of(path).file, before.file) << "the file itself is kept";
    EXPECT_EQ(names_in(folder), namesBefore) << "nothing left beside the file";
    if (r.call != Call::open) {
      EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
    }
  }
}

}  // namespace
}  // namespace vardex_test
