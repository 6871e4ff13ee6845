// What a save keeps on Linux and macOS beyond save_keeps_the_file_test.cpp: an
// in-place save that cannot get room leaves the file, the file size limit
// refuses a save rather than ending the process, a named pipe or a socket is
// never written, extended attributes stay with the file (those the saver
// cannot see by writing in place), the saved file has the former one's access
// list and no other, and a folder that forbids new files or a file of another
// owner is written in place.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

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

std::optional<std::string> attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<size_t>(size));
}

// Linux keeps a file's access list in the attribute system.posix_acl_access,
// and a folder's default list, which a file made in it is given, in
// system.posix_acl_default: a version, then entries of tag, permissions and
// ID, sorted by tag.
const char kAccessList[] = "system.posix_acl_access";
enum : uint32_t { kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kMask = 0x10, kOthers = 0x20 };
constexpr uint32_t kNoID = 0xFFFFFFFF;
std::string access_list(std::initializer_list<std::array<uint32_t, 3>> entries) {
  std::string bytes;
  const auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  };
  put(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  }
  return bytes;
}

class SaveKeepsTheFileOnPosixTest : public ModuleTest {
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

// Writes in place must not fail halfway: room is reserved first, so a save
// that cannot get it leaves the file as it was.
TEST_F(SaveKeepsTheFileOnPosixTest, InPlaceSaveThatCannotGetRoomLeavesTheFile) {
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

// What the host does with SIGXFSZ before a save.
enum class HostSignal { default_action, handled, ignored, blocked };

volatile sig_atomic_t handlerRan = 0;

void note_signal(int) { handlerRan = 1; }

// Sets the host's way with SIGXFSZ; answers its handler.
void (*take_signal(HostSignal host))(int) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = host == HostSignal::handled   ? note_signal
                      : host == HostSignal::ignored ? SIG_IGN
                                                    : SIG_DFL;
  sigaction(SIGXFSZ, &action, nullptr);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGXFSZ);
  sigprocmask(host == HostSignal::blocked ? SIG_BLOCK : SIG_UNBLOCK, &blocked, nullptr);
  return action.sa_handler;
}

// In a child of its own: saves past a file size limit with the host's way
// with SIGXFSZ set as `host`, and answers 0 when the save was refused and the
// signal is as the host had it (never delivered, nor left pending to be
// delivered once unblocked), else 1, saying why on standard error.
int save_past_the_limit(xophost::Module& module, double fileID, HostSignal host) {
  const auto handler = take_signal(host);
  CallOutcome outcome;
  {
    const FileSizeLimit small(4096);
    if (!small.in_force()) return std::fprintf(stderr, "no size limit\n"), 1;
    outcome = module.call("XMLSAVEFILE", {fileID});
  }
  struct sigaction after {};
  sigaction(SIGXFSZ, nullptr, &after);
  sigset_t mask, pending;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  sigpending(&pending);
  int failures = 0;
  const auto check = [&](bool holds, const char* what) {
    if (!holds) failures += std::fprintf(stderr, "%s\n", what) > 0;
  };
  check(outcome.code == SAVE_FAILED, "the save was not refused");
  check(after.sa_handler == handler, "the disposition was not put back");
  check(sigismember(&mask, SIGXFSZ) == (host == HostSignal::blocked), "the mask changed");
  check(!sigismember(&pending, SIGXFSZ), "the signal is left pending");
  check(handlerRan == 0, "the host's handler ran");
  return failures == 0 ? 0 : 1;
}

// A write past the file size limit raises SIGXFSZ, whose default action ends
// the host with every unsaved document. By either route, and whatever the
// host does with the signal, the save is refused as on a full disk: the file
// as it was, nothing left beside it, the signal as the host had it.
TEST_F(SaveKeepsTheFileOnPosixTest, FileSizeLimitRefusesTheSaveWhateverTheHostDoesWithTheSignal) {
  const std::string original = "<root><item/></root>";
  const std::string grown = "<root>" + std::string(20000, 'x') + "</root>";
  const struct {
    const char* what;
    HostSignal host;
  } hosts[] = {{"the default action", HostSignal::default_action},
               {"a handler", HostSignal::handled},
               {"ignored", HostSignal::ignored},
               {"blocked", HostSignal::blocked}};
  for (const bool inPlace : {false, true}) {
    for (const auto& h : hosts) {
      const std::string what = std::string(inPlace ? "in place, " : "beside, ") + h.what;
      SCOPED_TRACE(what);
      const std::string folder = temp_path(what);
      std::filesystem::create_directory(folder);
      write_file(folder + "/a.xml", grown);
      const double fileID = open_document(folder + "/a.xml");
      write_file(folder + "/a.xml", original);
      if (inPlace) std::filesystem::create_hard_link(folder + "/a.xml", folder + "/b.xml");

      EXPECT_EXIT(std::_Exit(save_past_the_limit(module(), fileID, h.host)),
                  ::testing::ExitedWithCode(0), "");
      EXPECT_EQ(read_file(folder + "/a.xml"), original);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                              std::filesystem::directory_iterator()),
                inPlace ? 2 : 1)
          << "nothing left beside the file";
      EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
    }
  }
}

// A file replaced by a named pipe or a socket is no file to write: the save
// is refused at once, rather than waiting for a reader, and nothing goes into
// the pipe. Nor is the document's holding stream taken again on it, nor does
// it open as a document or a schema, which would wait for a writer.
TEST_F(SaveKeepsTheFileOnPosixTest, NamedPipesAndSocketsAreRefusedAtOnce) {
  enum class Kind { pipe_with_both_ends_open, pipe, socket };
  const struct {
    const char* what;
    Kind kind;
  } cases[] = {{"a named pipe with a reader and a writer", Kind::pipe_with_both_ends_open},
               {"a named pipe", Kind::pipe},
               {"a socket", Kind::socket}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = temp_path(c.what);
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/a.xml";
    write_file(path, kDocument);
    const double fileID = open_document(path);
    std::filesystem::remove(path);
    int reader = -1, writer = -1, socketFile = -1;
    if (c.kind == Kind::socket) {
      socketFile = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      ASSERT_EQ(bind(socketFile, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    } else {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      if (c.kind == Kind::pipe_with_both_ends_open) {
        reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
      }
    }

    ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, SAVE_FAILED);
    ASSERT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, SAVE_FAILED);
    const std::filesystem::file_type kept = std::filesystem::symlink_status(path).type();
    EXPECT_EQ(kept, c.kind == Kind::socket ? std::filesystem::file_type::socket
                                           : std::filesystem::file_type::fifo);
    if (reader >= 0) {
      char byte = 0;
      EXPECT_EQ(read(reader, &byte, 1), -1) << "nothing went into the pipe";
    }
    EXPECT_EQ(number_of(call("XMLopenFile", {path})), -2);
    EXPECT_EQ(call("XMLschemaValidate", {fileID, path}).code, FILE_NOT_FOUND);
    EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
    for (const int end : {reader, writer, socketFile})
      if (end >= 0) close(end);
  }
}

// Each attribute stays with the file: a saver that sees them all copies them
// to the new file, one that cannot writes in place. Linux shows trusted.*
// attributes only to a privileged process, so only root sees them all, unless
// the file system tells that a file has none.
TEST_F(SaveKeepsTheFileOnPosixTest, ExtendedAttributesStayWithTheFile) {
  const struct {
    const char* what;
    const char* attribute;  // null: none
    bool byNobody;          // else saved by the suite's user
  } cases[] = {
      {"an attribute anyone sees", "user.vardex.tags", false},
      {"a trusted attribute, saved by root", "trusted.vardex.origin", false},
      {"a trusted attribute, saved by a user", "trusted.vardex.origin", true},
      {"no attribute, saved by a user", nullptr, true},
  };
  const bool root = geteuid() == 0;
  std::filesystem::permissions(tempDir_, std::filesystem::perms(0777));
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!root && c.attribute && std::string(c.attribute).rfind("trusted.", 0) == 0)
      continue;  // only root sets one
    const std::string path = temp_path(std::to_string(++made) + ".xml");
    write_file(path, kDocument);
    if (root) {
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);  // nobody may write it
    }
    const std::string tag = "Red\nImportant";
    if (c.attribute) {
      ASSERT_EQ(setxattr(path.c_str(), c.attribute, tag.data(), tag.size(), 0), 0)
          << "the temporary folder keeps no extended attributes";
    }
    const bool newFile = c.attribute ? root && !c.byNobody
                                     : unprivileged([&] { return saves_through_a_new_file(path); });
    const ino_t inode = facts(path).st_ino;
    const double fileID = open_document(path);

    EXPECT_TRUE(c.byNobody ? unprivileged([&] { return saves(fileID); }) : saves(fileID));
    EXPECT_EQ(facts(path).st_ino != inode, newFile) << "a new file only where all are seen";
    if (c.attribute) {
      EXPECT_EQ(attribute(path, c.attribute), tag);
    }
    EXPECT_EQ(read_file(path), kSaved);
  }
}

// A copy over an existing file replaces it as a save replaces a document's
// own file: with its mode and its extended attributes.
TEST_F(SaveKeepsTheFileOnPosixTest, ACopyOverAFileKeepsItsModeAndAttributes) {
  const std::string target = temp_path("existing.xml");
  write_file(target, "<old/>");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const std::string tag = "Red";
  ASSERT_EQ(setxattr(target.c_str(), "user.vardex.tags", tag.data(), tag.size(), 0), 0)
      << "the temporary folder keeps no extended attributes";
  const double fileID = open_xml(kDocument);
  ASSERT_EQ(call("XMLsaveCopy", {fileID, target}).code, 0);
  EXPECT_EQ(read_file(target), kSaved);
  EXPECT_EQ(facts(target).st_mode & 07777, 0640u);
  EXPECT_EQ(attribute(target, "user.vardex.tags"), tag);
}

// A file made in a folder with a default access list is given that list; the
// saved file has the former one's own list, or none, and keeps out whom the
// former kept out.
TEST_F(SaveKeepsTheFileOnPosixTest, TheSavedFileHasTheFormerFilesAccessListAndNoOther) {
#ifndef __linux__
  GTEST_SKIP() << "macOS keeps access lists apart from extended attributes, and this test sets "
                  "them as Linux keeps them";
#else
  const std::string folderDefault = access_list({{kOwner, 6, kNoID},
                                                 {kUser, 4, kNobody},
                                                 {kOwningGroup, 4, kNoID},
                                                 {kMask, 4, kNoID},
                                                 {kOthers, 0, kNoID}});
  const std::string own = access_list({{kOwner, 6, kNoID},
                                       {kUser, 6, 1234},
                                       {kOwningGroup, 4, kNoID},
                                       {kMask, 6, kNoID},
                                       {kOthers, 0, kNoID}});
  std::filesystem::permissions(tempDir_, std::filesystem::perms(0755));
  for (const std::string& former : {std::string(), own}) {
    SCOPED_TRACE(former.empty() ? "a file without a list" : "a file with a list of its own");
    const std::string folder = temp_path(former.empty() ? "plain" : "listed");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/a.xml";
    write_file(path, kDocument);
    chmod(path.c_str(), 0640);
    if (!former.empty()) {
      ASSERT_EQ(setxattr(path.c_str(), kAccessList, former.data(), former.size(), 0), 0);
    }
    ASSERT_EQ(setxattr(folder.c_str(), "system.posix_acl_default", folderDefault.data(),
                       folderDefault.size(), 0),
              0)
        << "the temporary folder keeps no access lists";
    const std::optional<std::string> list = attribute(path, kAccessList);
    const mode_t mode = facts(path).st_mode;
    const double fileID = open_document(path);

    ASSERT_TRUE(saves(fileID));
    EXPECT_EQ(attribute(path, kAccessList), list);
    EXPECT_EQ(facts(path).st_mode, mode);
    if (geteuid() == 0) {
      EXPECT_FALSE(unprivileged([&] { return std::ifstream(path).good(); })) << "nobody reads it";
    }
  }
#endif
}

// Where a new file cannot replace the target, the classic in-place save is
// made: in a folder the user cannot write, and for a file of another owner
// (a new file would be the user's).
TEST_F(SaveKeepsTheFileOnPosixTest, UnwritableFolderOrAnotherOwnerIsWrittenInPlace) {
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
    if (geteuid() == 0 && c.fileOfNobody) {
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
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

}  // namespace
}  // namespace vardex_test
