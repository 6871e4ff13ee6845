// The file layer on its own, on whichever system the suite runs: names are
// UTF-8 (never the Windows ANSI code page), replacing keeps what the former
// file showed, the sibling lies in the target's folder, and a held descriptor
// number goes to no other file.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace vardex_test {
namespace {

namespace fs = std::filesystem;
using namespace vardex;

// "Åsa.xml" in UTF-8, as Igor passes names; its first byte alone (0xC3) is
// "Ã" in the Windows-1252 code page.
const char kName[] = "\xC3\x85sa.xml";

class PlatformFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Suites of other builds may run at the same time: a name no other draws.
    folder_ =
        fs::temp_directory_path() / ("vardex-platform-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder_, ignored))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(folder_, ignored);
  }

  // The path of `name` in the folder, the name's bytes as they are.
  std::string path(const std::string& name) const { return folder_.u8string() + "/" + name; }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(folder_ / fs::u8path(name), std::ios::binary) << content;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(folder_ / fs::u8path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_))
      found.push_back(entry.path().filename().u8string());
    return found;
  }

  // Replaces `target` with `content` through a new file beside it, as a save does.
  bool replace(const std::string& target, const std::string& content) {
    const std::optional<platform::FileFacts> former = platform::facts_of(target);
    platform::NewFileBeside sibling(target);
    if (!sibling.file.is_open()) return false;
    const bool done =
        sibling.file.write_all(content.data(), content.size()) && sibling.file.sync() &&
        sibling.file.take_mode(former ? former->mode : platform::mode_for_new_files()) &&
        platform::move_over(sibling.path, target);
    if (!done) platform::remove_file(sibling.path);
    return done;
  }

  fs::path folder_;
};

TEST_F(PlatformFilesTest, AFileNamedInUtf8IsTheFileOfThatName) {
  write(kName, "former");
  const std::string target = path(kName);
  ASSERT_TRUE(platform::can_read_file(target));
  ASSERT_TRUE(platform::facts_of(target).has_value());
  EXPECT_EQ(platform::facts_of(target)->size, 6u);
  const std::string real = platform::real_path(target).value_or("");
  EXPECT_EQ(real.substr(real.size() - std::min<size_t>(real.size(), 8)), kName);

  ASSERT_TRUE(replace(target, "replaced"));
  EXPECT_EQ(read(kName), "replaced");
  EXPECT_EQ(names(), std::vector<std::string>{kName}) << "no sibling left, no other name made";

  // Bytes that are not UTF-8 name no file: never the same bytes read in a
  // code page, where 0xC5 is "Å".
  EXPECT_FALSE(platform::can_read_file(path("\xC5sa.xml")));
  EXPECT_FALSE(platform::facts_of(path("\xC5sa.xml")).has_value());
}

// std::filesystem shows a Windows file's read-only attribute as missing write
// permissions, so one check serves both systems. The new file's name begins
// with a dot, which Wine shows as hidden: the replaced file has the former
// file's attributes and no others.
TEST_F(PlatformFilesTest, ReplacingAReadOnlyFileKeepsItReadOnly) {
  write("locked.xml", "former");
  fs::permissions(folder_ / "locked.xml",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::optional<platform::FileFacts> former = platform::facts_of(path("locked.xml"));
  ASSERT_TRUE(former.has_value());
  ASSERT_TRUE(replace(path("locked.xml"), "replaced"));
  EXPECT_EQ(read("locked.xml"), "replaced");
  EXPECT_EQ(fs::status(folder_ / "locked.xml").permissions() & fs::perms::owner_write,
            fs::perms::none);
  EXPECT_EQ(platform::facts_of(path("locked.xml")).value_or(platform::FileFacts{}).mode,
            former->mode);
  EXPECT_EQ(names(), std::vector<std::string>{"locked.xml"});
}

// Windows paths separate folders with "\" as well as "/"; in a POSIX path a
// backslash is part of a name.
TEST_F(PlatformFilesTest, TheNewFileLiesInTheTargetsFolder) {
#ifdef _WIN32
  std::string target = path("t.xml");
  for (char& c : target)
    if (c == '/') c = '\\';
  const std::string folder = target.substr(0, target.rfind('\\') + 1);
  const char* separators = "\\/";
#else
  const std::string target = path("a\\t.xml");
  const std::string folder = folder_.string() + "/";
  const char* separators = "/";
#endif
  const platform::NewFileBeside sibling(target);
  ASSERT_TRUE(sibling.file.is_open());
  EXPECT_EQ(sibling.path.substr(0, folder.size() + 1), folder + ".") << sibling.path;
  EXPECT_EQ(sibling.path.find_first_of(separators, folder.size()), std::string::npos)
      << sibling.path;
  EXPECT_EQ(names().size(), 1u);
  platform::remove_file(sibling.path);
}

TEST_F(PlatformFilesTest, AHeldNumberGoesToNoOtherFile) {
  write("a.xml", "a");
  std::FILE* first = std::fopen(path("a.xml").c_str(), "rb");
  ASSERT_NE(first, nullptr);
  const int number = fileno(first);
  std::fclose(first);

  ASSERT_EQ(platform::hold_number(number), number);
  std::FILE* second = std::fopen(path("a.xml").c_str(), "rb");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(fileno(second), number);
  std::fclose(second);
  platform::release_number(number);

  std::FILE* third = std::fopen(path("a.xml").c_str(), "rb");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(fileno(third), number) << "free again once released";
  std::fclose(third);
}

}  // namespace
}  // namespace vardex_test
