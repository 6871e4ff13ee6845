// Saving and closing: one document or all, with and without saving, every
// failure of the stream close or the save, and saves that never damage the
// former file.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

// The two texts differ in every save: the input has no declaration and no white space between its
// elements, the saved form has both. Comparing a file with one or the other therefore tells
// whether a save wrote it.
const char kDocument[] = "<root><item>1</item></root>";
const char kSaved[] = "<?xml version=\"1.0\"?>\n<root>\n  <item>1</item>\n</root>\n";

class SaveCloseTest : public ModuleTest {
 protected:
  // Opens a fresh copy of kDocument under `name`.
  double open_copy(const std::string& name) { return open_xml(kDocument, name); }
  // Probes by saving, so asking has effects: a document that is open gets its file rewritten, and
  // an ID that is not open adds a line to the history. Tests that care what a failed or skipped
  // save left on disk must read the file before they probe.
  bool is_open(double fileID) { return call("XMLSAVEFILE", {fileID}).code == 0; }
  std::vector<std::string> files_in_temp() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tempDir_))
      names.push_back(entry.path().filename().string());
    // Directory iteration gives names in no fixed order, so they are sorted to make comparison
    // with a literal list dependable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SaveCloseTest, SaveWritesTheIndentedDocumentAndKeepsItOpen) {
  const double fileID = open_copy("a.xml");
  const CallOutcome outcome = call("XMLSAVEFILE", {fileID});
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), 0);
  EXPECT_EQ(read_file(temp_path("a.xml")), kSaved);
  EXPECT_TRUE(is_open(fileID));
  EXPECT_EQ(files_in_temp(), std::vector<std::string>{"a.xml"}) << "no file left beside it";
}

// Igor passes paths as UTF-8: every file call takes them so, the host's
// holding stream, libxml2's read and the save alike.
TEST_F(SaveCloseTest, ADocumentNamedInUtf8OpensSavesAndReopensUnderThatName) {
  // The escape \x85 ends at the letter s, which is not a hexadecimal digit; a following letter
  // from a to f would be taken into it.
  const std::string name = "\xC3\x85sa.xml";  // Åsa.xml
  // u8path reads the bytes as UTF-8, whereas a path built from a plain std::string uses the
  // platform's narrow encoding and could name another file on Windows.
  const std::filesystem::path file = std::filesystem::u8path(temp_path(name));
  // The stream is a temporary, destroyed at the end of the statement, so the text is flushed and
  // the file closed before the document is opened.
  std::ofstream(file, std::ios::binary) << kDocument;
  const double fileID = open_document(temp_path(name));
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  ASSERT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, 0);
  std::ifstream saved(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), kSaved);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(tempDir_))
    names.push_back(entry.path().filename().u8string());
  EXPECT_EQ(names, std::vector<std::string>{name}) << "no other name made, no sibling left";
  const double reopened = open_document(temp_path(name));
  EXPECT_EQ(call("XMLcloseFile", {reopened, 0.0}).code, 0);
}

TEST_F(SaveCloseTest, SaveOfUnknownFileId) {
  const CallOutcome outcome = call("XMLSAVEFILE", {999.0});
  EXPECT_EQ(outcome.code, FILEID_NOT_VALID);
  EXPECT_EQ(number_of(outcome), -1);
  // The whole history is compared, so a second message would fail the test too. The printed
  // function name is spelled differently from the name called.
  EXPECT_EQ(history(), std::vector<std::string>{"XMLsavefile: fileID doesn't exist\r"});
}

TEST_F(SaveCloseTest, SaveKeepsPermissionsAndFollowsLinks) {
  if (const char* why = symbolic_links_unavailable()) GTEST_SKIP() << why;
  const double fileID = open_copy("a.xml");
  // 0640 is read and write for the owner and read for the group, the same three bits checked after
  // the save. A save that put a new file in place without copying the mode would usually lose
  // them.
  chmod(temp_path("a.xml").c_str(), 0640);
  std::filesystem::create_symlink(temp_path("a.xml"), temp_path("link.xml"));
  const double linked = open_document(temp_path("link.xml"));
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  // Masking with perms::all keeps the nine read, write and execute bits and drops set-user-ID,
  // set-group-ID and sticky.
  EXPECT_EQ(std::filesystem::status(temp_path("a.xml")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  ASSERT_EQ(call("XMLSAVEFILE", {linked}).code, 0);
  // is_symlink looks at the link itself. Had the save replaced link.xml instead of writing to its
  // target, an ordinary file would stand here.
  EXPECT_TRUE(std::filesystem::is_symlink(temp_path("link.xml")));
  EXPECT_EQ(read_file(temp_path("a.xml")), kSaved);
}

// A link whose target is gone is followed as the classic save follows it: the
// target is made, and every link stays a link. Links that lead to no place a
// file can be made (a folder that is gone, a loop) are refused, left as they
// were.
TEST_F(SaveCloseTest, SaveThroughALinkWhoseTargetIsGoneMakesTheTarget) {
  if (const char* why = symbolic_links_unavailable()) GTEST_SKIP() << why;
  struct Link {
    const char* name;
    const char* target;
  };
  const struct {
    // Serves both as the trace label and as the name of the case's own folder, so it has to be
    // unique and valid as a folder name.
    const char* what;
    std::vector<Link> links;  // in the case's folder, link.xml first
    bool absolute;            // the targets as full paths
    const char* made;         // the file the save makes, or null for a refusal
  } cases[] = {
      {"a relative target", {{"link.xml", "a.xml"}}, false, "a.xml"},
      {"a full path", {{"link.xml", "b.xml"}}, true, "b.xml"},
      {"a link to a link", {{"link.xml", "middle.xml"}, {"middle.xml", "c.xml"}}, false, "c.xml"},
      {"a folder that is gone", {{"link.xml", "gone/a.xml"}}, false, nullptr},
      {"a loop", {{"link.xml", "loop.xml"}, {"loop.xml", "link.xml"}}, false, nullptr},
  };
  namespace fs = std::filesystem;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = fs::u8path(temp_path(c.what));
    fs::create_directory(folder);
    write_file((folder / "a.xml").u8string(), kDocument);
    fs::create_symlink("a.xml", folder / "link.xml");
    // Opening needs a file that exists, so the document is first opened through a working link.
    // Only then are the target and that link removed and the case's own links laid out, leaving
    // the open document pointing at a path that now leads elsewhere or nowhere.
    const double fileID = open_document((folder / "link.xml").u8string());
    fs::remove(folder / "a.xml");
    fs::remove(folder / "link.xml");
    // A relative target is resolved from the folder that holds the link, not from the working
    // directory, so the bare name is enough. Creating a link does not require its target to exist,
    // which is what lets the loop be built.
    for (const Link& link : c.links)
      fs::create_symlink(c.absolute ? folder / link.target : fs::path(link.target),
                         folder / link.name);

    EXPECT_EQ(call("XMLSAVEFILE", {fileID}).code, c.made ? 0 : SAVE_FAILED);
    for (const Link& link : c.links) EXPECT_TRUE(fs::is_symlink(folder / link.name)) << link.name;
    if (c.made) {
      EXPECT_EQ(read_file((folder / c.made).u8string()), kSaved);
    }
    const auto files = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    // Counts links and files together. For the link to a link that is two links plus the new
    // c.xml, so 3; for the loop it is the two links alone, so 2. A leftover temporary file would
    // raise the count.
    EXPECT_EQ(files, static_cast<long>(c.links.size()) + (c.made ? 1 : 0)) << "nothing else made";
    EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  }
}

// A save that cannot be completed reports SAVE_FAILED and leaves the former
// file byte for byte as it was.
TEST_F(SaveCloseTest, FailedSaveLeavesTheFormerFile) {
  // The text comes to 20020 bytes: 6 for the opening tag, 20000 spaces and 14 for the rest. Any
  // shortened or reindented result differs from it.
  const std::string original = std::string("<root>") + std::string(20000, ' ') + "<item/></root>";
  const double fileID = open_xml(original, "big.xml");
  CallOutcome outcome;
  {
    // The blocker lives only to the closing brace. It has to be gone before the later is_open
    // probe, which itself saves and is expected to succeed. The assertion stops the test if
    // nothing is really blocked, since a save that works would prove nothing here.
    const SaveBlocker blocked(temp_path("big.xml"));
    ASSERT_TRUE(blocked.in_force());
    outcome = call("XMLSAVEFILE", {fileID});
  }
  EXPECT_EQ(outcome.code, SAVE_FAILED);
  EXPECT_EQ(number_of(outcome), -1);
  EXPECT_EQ(read_file(temp_path("big.xml")), original);
  EXPECT_EQ(files_in_temp(), std::vector<std::string>{"big.xml"});
  EXPECT_TRUE(is_open(fileID)) << "the document stays open and can be saved again";
}

TEST_F(SaveCloseTest, SaveToADeviceThatFailsIsReported) {
  if (!kDeviceThatRefusesWrites)
    GTEST_SKIP() << "Windows has no device that refuses every write (its null device takes them)";
  const std::string device = kDeviceThatRefusesWrites;
  // Creating the document on the device succeeds; the failure is expected only when the save
  // writes to it.
  const CallOutcome created =
      call("XMLcreateFile", {device, std::string("r"), std::string(""), std::string("")});
  ASSERT_EQ(created.code, 0);
  EXPECT_EQ(call("XMLSAVEFILE", {number_of(created)}).code, SAVE_FAILED);
  // The device must still be a device afterwards: a save that swapped in a new file under this
  // name would have replaced it.
  EXPECT_TRUE(std::filesystem::is_character_file(device));
}

TEST_F(SaveCloseTest, SaveFailsWhenTheFolderIsGone) {
  std::filesystem::create_directory(temp_path("sub"));
  const double fileID = open_xml(kDocument, "sub/a.xml");
  std::error_code kept;
  // The overload taking an error code reports a refusal through the variable instead of throwing,
  // so the test can skip where the folder cannot be removed.
  std::filesystem::remove_all(temp_path("sub"), kept);
  if (kept)
    GTEST_SKIP() << "Windows keeps a folder while a file in it is open (the document's holding "
                    "stream): a document's folder cannot go";
  EXPECT_EQ(call("XMLSAVEFILE", {fileID}).code, SAVE_FAILED);
}

TEST_F(SaveCloseTest, ToSaveZeroClosesWithoutWritingAnythingElseSaves) {
  struct Case {
    double toSave;
    bool writes;
  };
  // Only a value equal to zero closes without saving. Negative zero compares equal to zero, so it
  // does not save; NaN compares unequal to everything, so it does. The -1.0 here is the save flag,
  // not the file ID that closes all.
  const std::vector<Case> cases = {{0.0, false}, {-0.0, false}, {1.0, true},
                                   {-1.0, true}, {0.5, true},   {NAN, true}};
  for (const Case& c : cases) {
    const std::string name = "doc.xml";
    const double fileID = open_copy(name);
    const CallOutcome outcome = call("XMLcloseFile", {fileID, c.toSave});
    EXPECT_EQ(outcome.code, 0) << c.toSave;
    EXPECT_EQ(number_of(outcome), 0) << c.toSave;
    EXPECT_EQ(read_file(temp_path(name)), c.writes ? kSaved : kDocument) << c.toSave;
    EXPECT_FALSE(is_open(fileID)) << c.toSave;
  }
}

TEST_F(SaveCloseTest, ClosingWhatIsNotOpenSucceedsQuietly) {
  const double fileID = open_copy("a.xml");
  EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  // An ID already closed, one not in use and NaN are all accepted, even with saving asked for. The
  // braces turn NAN, a float, into a double, because the list's elements must share one type.
  for (double id : {fileID, 999.0, double{NAN}}) {
    const CallOutcome outcome = call("XMLcloseFile", {id, 1.0});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), 0);
  }
  xophost::clear_history();  // the is_open probe above printed
  EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  EXPECT_TRUE(history().empty());
}

// Halves round up: for file ID 1, 1.4 and 0.5 both become 1, while 1.5 becomes 2, which is not
// open.
TEST_F(SaveCloseTest, FractionalFileIdsAreRounded) {
  const double fileID = open_copy("a.xml");
  EXPECT_EQ(call("XMLSAVEFILE", {fileID + 0.4}).code, 0);
  EXPECT_EQ(call("XMLSAVEFILE", {fileID - 0.5}).code, 0);
  EXPECT_EQ(call("XMLSAVEFILE", {fileID + 0.5}).code, FILEID_NOT_VALID);
}

TEST_F(SaveCloseTest, CloseAllByMinusOneOrWhatRoundsToIt) {
  for (double all : {-1.0, -0.6, -1.4}) {
    const double a = open_copy("a.xml");
    const double b = open_copy("b.xml");
    const CallOutcome outcome = call("XMLcloseFile", {all, 0.0});
    EXPECT_EQ(outcome.code, 0) << all;
    EXPECT_FALSE(is_open(a) || is_open(b)) << all;
  }
  EXPECT_EQ(call("XMLcloseFile", {-1.0, 1.0}).code, 0) << "nothing open";
  EXPECT_EQ(read_file(temp_path("a.xml")), kDocument);
}

TEST_F(SaveCloseTest, CloseOneWithoutSavingWhenTheStreamCloseFails) {
  SKIP_UNLESS_HOST_SEES("XOPCloseFile");
  const double fileID = open_copy("a.xml");
  // The number picks which coming call fails: 1 is the next stream close, and the close-all tests
  // use 2 and 3 to reach a later document.
  xophost::fail_call("XOPCloseFile", 1, FILE_CLOSE_ERROR);
  const CallOutcome outcome = call("XMLcloseFile", {fileID, 0.0});
  EXPECT_EQ(outcome.code, FILE_CLOSE_ERROR);
  EXPECT_EQ(number_of(outcome), -1);
  // Without saving there is nothing to retry, so the document goes even though the error is
  // reported. The next test shows the opposite rule for a close with saving.
  EXPECT_FALSE(is_open(fileID)) << "document freed and record removed";
}

TEST_F(SaveCloseTest, FailedCloseWithSavingKeepsTheDocumentForARetry) {
  SKIP_UNLESS_HOST_SEES("XOPCloseFile");
  const double fileID = open_copy("a.xml");
  xophost::fail_call("XOPCloseFile", 1, FILE_CLOSE_ERROR);
  const CallOutcome failed = call("XMLcloseFile", {fileID, 1.0});
  EXPECT_EQ(failed.code, FILE_CLOSE_ERROR);
  EXPECT_EQ(number_of(failed), -1);
  // The stream is closed before the save, and a failed close stops there, so the file still has
  // its first text. This is read before the is_open probe below, which saves.
  EXPECT_EQ(read_file(temp_path("a.xml")), kDocument) << "not saved";

  // The record keeps its file ID: another document never shares it.
  const double other = open_copy("b.xml");
  EXPECT_NE(other, fileID);

  // Taken after the failed close, so the comparison further down covers both the probe and the
  // retry: neither may close the stream again.
  const long closesBefore = xophost::call_count("XOPCloseFile");
  EXPECT_TRUE(is_open(fileID)) << "still registered, can be saved";
  const CallOutcome retried = call("XMLcloseFile", {fileID, 1.0});
  EXPECT_EQ(retried.code, 0);
  EXPECT_EQ(xophost::call_count("XOPCloseFile"), closesBefore) << "its stream is not closed twice";
  EXPECT_EQ(read_file(temp_path("a.xml")), kSaved);
  EXPECT_FALSE(is_open(fileID));
}

TEST_F(SaveCloseTest, FailedSaveOnCloseKeepsTheDocument) {
  const double fileID = open_xml(kDocument, "a.xml");
  CallOutcome failed;
  {
    const SaveBlocker blocked(temp_path("a.xml"));
    ASSERT_TRUE(blocked.in_force());
    failed = call("XMLcloseFile", {fileID, 1.0});
  }
  EXPECT_EQ(failed.code, SAVE_FAILED);
  EXPECT_EQ(number_of(failed), -1);
  EXPECT_EQ(read_file(temp_path("a.xml")), kDocument);
  EXPECT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, 0) << "saved once nothing blocks it";
  EXPECT_EQ(read_file(temp_path("a.xml")), kSaved);
}

TEST_F(SaveCloseTest, CloseAllWithSavingStopsAtTheFirstFailure) {
  SKIP_UNLESS_HOST_SEES("XOPCloseFile");
  const double a = open_copy("a.xml");
  const double b = open_copy("b.xml");
  const double c = open_copy("c.xml");
  // Closing all goes in ascending file ID order, so the IDs must rise for the second stream close
  // to belong to b.xml.
  ASSERT_LT(a, b);
  ASSERT_LT(b, c);
  xophost::fail_call("XOPCloseFile", 2, FILE_CLOSE_ERROR);
  const CallOutcome outcome = call("XMLcloseFile", {-1.0, 1.0});
  EXPECT_EQ(outcome.code, FILE_CLOSE_ERROR);
  EXPECT_EQ(number_of(outcome), -1);
  // The files are read before the probes because is_open saves b and c, after which their former
  // text could no longer be seen. The first close passes and a is saved, the second fails before b
  // is saved, and c is not reached.
  EXPECT_EQ(read_file(temp_path("a.xml")), kSaved);
  EXPECT_EQ(read_file(temp_path("b.xml")), kDocument);
  EXPECT_EQ(read_file(temp_path("c.xml")), kDocument);
  EXPECT_FALSE(is_open(a)) << "saved and gone";
  EXPECT_TRUE(is_open(b)) << "kept for a retry";
  EXPECT_TRUE(is_open(c)) << "untouched";
}

TEST_F(SaveCloseTest, CloseAllWithoutSavingReportsTheLastClose) {
  SKIP_UNLESS_HOST_SEES("XOPCloseFile");
  // Each close overwrites the code of the one before. With three documents, a failure at close 1
  // is followed by two successes and gives 0, while a failure at close 3 is last and is returned.
  // The int braces give both pairs the same type, which the list needs.
  for (const auto& [failingClose, code] : {std::pair{1, 0}, std::pair{3, int{FILE_CLOSE_ERROR}}}) {
    const double a = open_copy("a.xml");
    open_copy("b.xml");
    open_copy("c.xml");
    xophost::fail_call("XOPCloseFile", failingClose, FILE_CLOSE_ERROR);
    const CallOutcome outcome = call("XMLcloseFile", {-1.0, 0.0});
    xophost::clear_faults();
    EXPECT_EQ(outcome.code, code) << "an earlier failure is not reported";
    EXPECT_FALSE(is_open(a));
  }
  for (const char* name : {"a.xml", "b.xml", "c.xml"})
    EXPECT_EQ(read_file(temp_path(name)), kDocument) << name;
}

TEST_F(SaveCloseTest, HostMessagesCloseEverythingWithoutSaving) {
  for (int message : {4, 12}) {
    const double a = open_copy("a.xml");
    const double b = open_copy("b.xml");
    // Either message must empty the registry and answer 0; each round opens new documents under
    // the same names.
    EXPECT_EQ(module().send_message(message), 0) << message;
    EXPECT_FALSE(is_open(a) || is_open(b)) << message;
  }
  EXPECT_EQ(module().send_message(4), 0) << "nothing open";
  EXPECT_EQ(read_file(temp_path("a.xml")), kDocument);
}

TEST_F(SaveCloseTest, NewExperimentAnswersTheLastCloseCode) {
  SKIP_UNLESS_HOST_SEES("XOPCloseFile");
  open_copy("a.xml");
  xophost::fail_call("XOPCloseFile", 1, FILE_CLOSE_ERROR);
  // With a single document open, its failing close is also the last one, so its code is the
  // answer.
  EXPECT_EQ(module().new_experiment(), FILE_CLOSE_ERROR);
  EXPECT_EQ(call("XMLcloseFile", {-1.0, 1.0}).code, 0) << "registry empty all the same";
}

}  // namespace
}  // namespace vardex_test
