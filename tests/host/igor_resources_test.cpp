// Igor learns the module's functions and error texts from its resources. They
// are read back here out of the PE file the build compiled them into, the way
// Igor for Windows reads a module's, and checked field by field against the
// module's own function and error tables; the macOS resources for Rez are
// checked for the same texts in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "entry/function_table.h"
#include "host/error_codes.h"
#include "support/pe_image.h"

using namespace vardex;

namespace {

constexpr uint16_t kResourceNumber = 1100;
// Igor's type codes: a double, a string Handle.
uint16_t type_code(Kind kind) { return kind == Kind::number ? 4 : 0x2000; }

// Reads a Windows resource as Igor does: 16-bit little-endian words and
// NUL-ended strings, packed without gaps.
class ResourceReader {
 public:
  explicit ResourceReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  uint16_t word() {
    if (bytes_.size() - offset_ < 2) {
      ADD_FAILURE() << "resource ends inside a word at " << offset_;
      return 0;
    }
    offset_ += 2;
    return static_cast<uint16_t>(bytes_[offset_ - 2] | bytes_[offset_ - 1] << 8);
  }

  std::string text() {
    std::string read;
    while (offset_ < bytes_.size() && bytes_[offset_] != 0)
      read += static_cast<char>(bytes_[offset_++]);
    if (offset_ == bytes_.size()) ADD_FAILURE() << "resource ends inside a string";
    ++offset_;
    return read;
  }

  // What follows the resource's end mark: the rest of the mark, nothing else.
  void expect_only_zeros_left() const {
    for (size_t i = offset_; i < bytes_.size(); ++i) EXPECT_EQ(bytes_[i], 0) << "at " << i;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t offset_ = 0;
};

class IgorResources : public ::testing::Test {
 protected:
  // Read once for the suite.
  static const std::vector<uint8_t>& resource(const std::string& type) {
    static const vardex_test::PeResources module(VARDEX_RESOURCE_DLL);
    const std::vector<uint8_t>* bytes = module.find(type, kResourceNumber);
    if (bytes == nullptr) throw std::runtime_error("no resource " + type + " 1100");
    return *bytes;
  }

  // Item n is the text of error 10000 + n, up to the module's highest code.
  static size_t error_item_count() {
    return static_cast<size_t>(error_table().back().code - 10000);
  }

  // A code the module leaves out (10009, 10015) still needs an item of its own,
  // or every later text would be shown for the wrong code; an empty one would
  // end the list.
  static void expect_error_item(size_t n, const std::string& item) {
    for (const ErrorInfo& error : error_table())
      if (error.code == static_cast<int>(10000 + n)) {
        EXPECT_EQ(item, error.text) << "code " << error.code;
        return;
      }
    EXPECT_NE(item, "") << "no placeholder for the unused code " << 10000 + n;
  }
};

TEST_F(IgorResources, XopiNamesTheProtocolAndTheToolkit) {
  ResourceReader xopi(resource("XOPI"));
  EXPECT_EQ(xopi.word(), 4);    // XOP protocol version
  EXPECT_EQ(xopi.word(), 0);    // development system: not Mach-O
  EXPECT_EQ(xopi.word(), 0);    // feature flags
  EXPECT_EQ(xopi.word(), 0);    // reserved
  EXPECT_EQ(xopi.word(), 801);  // XOP Toolkit 8.01
  xopi.expect_only_zeros_left();
}

TEST_F(IgorResources, XopfDeclaresEveryFunctionInIndexOrderWithIgorsParameterOrder) {
  ResourceReader xopf(resource("XOPF"));
  for (const FunctionEntry& entry : function_table()) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(xopf.text(), entry.name);
    EXPECT_EQ(xopf.word(), 0x800 | 0x2000);  // input/output, external
    EXPECT_EQ(xopf.word(), type_code(entry.result));
    for (const Kind parameter : entry.parameters) EXPECT_EQ(xopf.word(), type_code(parameter));
    EXPECT_EQ(xopf.word(), 0);  // end of the parameters
  }
  EXPECT_EQ(xopf.text(), "");  // end of the functions
  xopf.expect_only_zeros_left();
}

TEST_F(IgorResources, StrHoldsEachErrorTextAtItsCodesItem) {
  ResourceReader strings(resource("STR#"));
  for (size_t n = 1; n <= error_item_count(); ++n) expect_error_item(n, strings.text());
  EXPECT_EQ(strings.text(), "");  // end of the texts
  strings.expect_only_zeros_left();
}

// Windows shows a module's version from its version resource (type 16,
// number 1): four 16-bit numbers in the fixed part, after its signature, and
// the text among the strings, in UTF-16.
TEST_F(IgorResources, VersionResourceCarriesTheProjectsVersion) {
  static const vardex_test::PeResources module(VARDEX_RESOURCE_DLL);
  const std::vector<uint8_t>* info = module.find("#16", 1);
  ASSERT_NE(info, nullptr);
  const std::vector<uint8_t> signature = {0xBD, 0x04, 0xEF, 0xFE};
  const auto fixed = std::search(info->begin(), info->end(), signature.begin(), signature.end());
  ASSERT_NE(fixed, info->end());
  const std::vector<uint8_t> fileVersion(fixed + 8, fixed + 16);  // dwFileVersionMS, then LS
  ResourceReader numbers(fileVersion);
  std::vector<uint16_t> words(4);
  for (uint16_t& word : words) word = numbers.word();
  const std::string version = VARDEX_VERSION;
  std::string expected;
  for (const uint16_t word : {words[1], words[0], words[3]})
    expected += (expected.empty() ? "" : ".") + std::to_string(word);
  EXPECT_EQ(expected, version);
  EXPECT_EQ(words[2], 0);
  std::vector<uint8_t> text;
  for (const char c : version) {
    text.push_back(static_cast<uint8_t>(c));
    text.push_back(0);
  }
  EXPECT_NE(std::search(info->begin(), info->end(), text.begin(), text.end()), info->end());
}

// The string literals of the Rez source in order, with Rez's escapes undone.
std::vector<std::string> rez_strings(const std::string& source) {
  std::vector<std::string> strings;
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("#include", 0) == 0) continue;
    const size_t open = line.find('"');
    if (open == std::string::npos) continue;
    std::string text;
    size_t i = open + 1;
    for (; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] != '\\') {
        text += line[i];
      } else if (line.compare(i + 1, 2, "0x") == 0) {
        text += static_cast<char>(std::stoi(line.substr(i + 3, 2), nullptr, 16));
        i += 4;
      } else {
        text += line[++i];
      }
    }
    EXPECT_LT(i, line.size()) << "unended string: " << line;
    strings.push_back(text);
  }
  return strings;
}

TEST_F(IgorResources, RezSourceHoldsTheSameNamesAndTexts) {
  std::ifstream in(VARDEX_REZ_SOURCE);
  std::stringstream source;
  source << in.rdbuf();
  const std::vector<std::string> found = rez_strings(source.str());
  const size_t functions = function_table().size();
  ASSERT_EQ(found.size(), functions + error_item_count());
  for (size_t i = 0; i < functions; ++i) EXPECT_EQ(found[i], function_table()[i].name);
  for (size_t n = 1; n <= error_item_count(); ++n) expect_error_item(n, found[functions + n - 1]);
}

}  // namespace
