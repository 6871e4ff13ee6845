// What the suites of the host's paths and files share: tables of path
// conversions, and a temporary folder for the files a test opens.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "support/temporary_folder.h"

namespace host_test {

struct Conversion {
  std::string in;
  int code;
  std::string out;
};

using Converter = int (*)(const char* in, char out[MAX_PATH_LEN + 1]);

inline void expect_conversions(const std::vector<Conversion>& cases, Converter convert) {
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.in.substr(0, 60));
    char out[MAX_PATH_LEN + 1];
    EXPECT_EQ(convert(c.in.c_str(), out), c.code);
    EXPECT_EQ(std::string(out), c.out);
  }
}

class FilesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    dir_ = vardex_test::make_temporary_folder("xophost-files").string();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    HostTest::TearDown();
  }
  std::string dir_;
};

}  // namespace host_test
