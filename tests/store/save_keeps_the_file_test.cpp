// A save keeps what the former file carried: its other names (hard links), its
// extended attributes, its owner; it succeeds in a folder that forbids new
// files; and it needs no descriptor beyond the one a classic in-place save
// needs, so documents can be saved and closed with the descriptor table full.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kDocument[] = "<root><item>1</item></root>";
const char kSaved[] = "<?xml version=\"1.0\"?>\n<root>\n  <item>1</item>\n</root>\n";
constexpr uid_t kNobody = 65534;

struct stat facts(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

class SaveKeepsTheFileTest : public ModuleTest {
 protected:
  // Runs `body` as a user without privileges: in a forked child that drops to
  // nobody when the suite runs as root, else right here. True when it answered true.
  bool unprivileged(const std::function<bool()>& body) {
    if (geteuid() != 0) return body();
    const pid_t child = fork();
    if (child == 0) {
      const bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
      _exit(dropped && body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  bool saves(double fileID) { return module().call("XMLSAVEFILE", {fileID}).code == 0; }
};

TEST_F(SaveKeepsTheFileTest, FileWithOtherNamesIsWrittenInPlace) {
  const double fileID = open_xml(kDocument, "a.xml");
  std::filesystem::create_hard_link(temp_path("a.xml"), temp_path("b.xml"));
  const ino_t inode = facts(temp_path("a.xml")).st_ino;
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  EXPECT_EQ(read_file(temp_path("b.xml")), kSaved) << "the other name sees the save";
  EXPECT_EQ(facts(temp_path("a.xml")).st_ino, inode);
  EXPECT_EQ(facts(temp_path("a.xml")).st_nlink, 2u);
}

// Writes in place must not fail halfway: room is reserved first, so a save
// that cannot get it leaves the file as it was.
TEST_F(SaveKeepsTheFileTest, InPlaceSaveThatCannotGetRoomLeavesTheFile) {
  const std::string original = "<root>" + std::string(200, ' ') + "<item/></root>";
  const std::string grown = "<root>" + std::string(20000, 'x') + "</root>";
  const double fileID = open_xml(grown, "a.xml");
  write_file(temp_path("a.xml"), original);
  std::filesystem::create_hard_link(temp_path("a.xml"), temp_path("b.xml"));
  CallOutcome outcome;
  {
    const FileSizeLimit small(4096);
    ASSERT_TRUE(small.in_force());
    outcome = call("XMLSAVEFILE", {fileID});
  }
  EXPECT_EQ(outcome.code, SAVE_FAILED);
  EXPECT_EQ(read_file(temp_path("b.xml")), original);
}

TEST_F(SaveKeepsTheFileTest, ExtendedAttributesAreCarriedToTheNewFile) {
  const double fileID = open_xml(kDocument, "a.xml");
  const std::string path = temp_path("a.xml");
  const std::string tag = "Red\nImportant";
  ASSERT_EQ(setxattr(path.c_str(), "user.vardex.tags", tag.data(), tag.size(), 0), 0)
      << "the temporary folder keeps no extended attributes";
  const ino_t inode = facts(path).st_ino;
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  EXPECT_NE(facts(path).st_ino, inode) << "written through a new file";
  char value[64] = {};
  const ssize_t size = getxattr(path.c_str(), "user.vardex.tags", value, sizeof value);
  EXPECT_EQ(std::string(value, size > 0 ? size : 0), tag);
  EXPECT_EQ(read_file(path), kSaved);
}

// Where a new file cannot replace the target, the classic in-place save is
// made: in a folder the user cannot write, and for a file of another owner
// (a new file would be the user's).
TEST_F(SaveKeepsTheFileTest, UnwritableFolderOrAnotherOwnerIsWrittenInPlace) {
  struct Case {
    const char* what;
    mode_t folderMode;
    bool fileOfNobody;  // else root's, which only a root run can arrange
  };
  const Case cases[] = {
      {"folder the user cannot write", 0555, true},
      {"file of another owner in a folder open to all", 0777, false},
  };
  std::filesystem::permissions(tempDir_, std::filesystem::perms(0755));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.fileOfNobody && geteuid() != 0) continue;
    const std::string folder = temp_path(c.fileOfNobody ? "locked" : "open");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/a.xml";
    write_file(path, kDocument);
    chmod(path.c_str(), 0666);
    if (geteuid() == 0 && c.fileOfNobody) ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    chmod(folder.c_str(), c.folderMode);
    const struct stat before = facts(path);
    const double fileID = open_document(path);

    EXPECT_TRUE(unprivileged([&] { return saves(fileID); }));
    EXPECT_EQ(read_file(path), kSaved);
    const struct stat after = facts(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
    chmod(folder.c_str(), 0755);
  }
}

// Takes every free descriptor while it lives (the soft limit lowered to a
// few above those in use, then filled).
class FullDescriptorTable {
 public:
  FullDescriptorTable() {
    getrlimit(RLIMIT_NOFILE, &former_);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit lowered = former_;
    lowered.rlim_cur = static_cast<rlim_t>(highest + 16);
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int taken; (taken = dup(0)) >= 0;) taken_.push_back(taken);
  }
  ~FullDescriptorTable() {
    for (const int taken : taken_) close(taken);
    setrlimit(RLIMIT_NOFILE, &former_);
  }
  bool full() const { return !taken_.empty() && dup(0) < 0; }

 private:
  rlimit former_{};
  std::vector<int> taken_;
};

TEST_F(SaveKeepsTheFileTest, ClosingWithSavingWorksWithTheDescriptorTableFull) {
  const double rootless = open_xml(kDocument, "d.xml");
  const double a = open_xml(kDocument, "a.xml");
  open_xml(kDocument, "b.xml");
  open_xml(kDocument, "c.xml");
  ASSERT_EQ(call("XMLdelNode", {rootless, std::string("/*"), std::string("")}).code, 0);
  CallOutcome one, refused, all;
  {
    const FullDescriptorTable full;
    ASSERT_TRUE(full.full());
    one = call("XMLcloseFile", {a, 1.0});
    // The refused one comes first: it stops the walk and keeps its file ID.
    refused = call("XMLcloseFile", {-1.0, 1.0});
    EXPECT_EQ(call("XMLcloseFile", {rootless, 0.0}).code, 0);
    all = call("XMLcloseFile", {-1.0, 1.0});
  }
  EXPECT_EQ(one.code, 0);
  EXPECT_EQ(refused.code, SAVE_FAILED);
  EXPECT_EQ(all.code, 0);
  for (const char* name : {"a.xml", "b.xml", "c.xml"})
    EXPECT_EQ(read_file(temp_path(name)), kSaved) << name;
  EXPECT_EQ(read_file(temp_path("d.xml")), kDocument);
}

}  // namespace
}  // namespace vardex_test
