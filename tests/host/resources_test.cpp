/*
 * Small tab-separated descriptions are written to a temporary file and parsed by
 * xophost::read_resources, to check both the records it builds and the messages with which it
 * refuses bad ones. Each test has its own folder, made in SetUp and removed in TearDown. The
 * helpers overwrite one file in it, so a test can try many texts in turn. Refusals arrive as
 * std::runtime_error, which failure_of turns into a string to search.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "host_fixture.h"
#include "support/temporary_folder.h"

namespace host_test {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (vardex_test::make_temporary_folder("xophost-rsrc") / "m.rsrc").string();
  }
  void TearDown() override {
    // The whole parent folder is deleted, so path_ must stay directly inside the folder made in
    // SetUp.
    std::filesystem::remove_all(std::filesystem::path(path_).parent_path());
  }

  xophost::Resources read(const std::string& text) {
    // Binary mode keeps "\r\n" and "\n" as written on every system. The unnamed stream closes at
    // the end of this statement, so the text is in the file before it is read.
    std::ofstream(path_, std::ios::binary) << text;
    return xophost::read_resources(path_);
  }

  std::string failure_of(const std::string& text) {
    try {
      read(text);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "no error";
  }

  std::string path_;
};

TEST_F(ResourcesTest, ReadsFunctionsAndErrorTexts) {
  const xophost::Resources resources = read(
      "# comment\n"
      "function\t0\tXMLnone\tnumber\t\n"
      "\n"
      "function\t3\tXMLmixed\tstring\tnumber,string,string\r\n"
      "help\tXMLmixed\tfileID,xPath,text\tmixes things\n"
      "error\t10010\tFILEID_NOT_VALID\tNo open document has this file ID.\n"
      "error\t10020\tWITH_TAB\ta\tb\n");
  ASSERT_EQ(resources.functions.size(), 2u);
  const xophost::FunctionInfo* mixed = resources.find("XMLmixed");
  ASSERT_NE(mixed, nullptr);
  // The index comes from the record, not from its position: this is the second function, yet its
  // index is 3. Its line also ends in "\r\n", which must not spoil the last parameter kind.
  EXPECT_EQ(mixed->index, 3);
  EXPECT_EQ(mixed->result, xophost::Kind::string);
  EXPECT_EQ(mixed->parameters,
            (std::vector<xophost::Kind>{xophost::Kind::number, xophost::Kind::string,
                                        xophost::Kind::string}));
  EXPECT_EQ(mixed->parameterNames, (std::vector<std::string>{"fileID", "xPath", "text"}));
  EXPECT_EQ(mixed->summary, "mixes things");
  EXPECT_TRUE(resources.find("XMLnone")->parameters.empty());
  EXPECT_TRUE(resources.find("XMLnone")->summary.empty());
  EXPECT_EQ(resources.find("xmlmixed"), nullptr);  // names are exact
  EXPECT_EQ(resources.errors.at(10010).name, "FILEID_NOT_VALID");
  EXPECT_EQ(resources.errors.at(10010).text, "No open document has this file ID.");
  // The text is everything after the third tab, so a tab inside it is kept.
  EXPECT_EQ(resources.errors.at(10020).text, "a\tb");
}

TEST_F(ResourcesTest, MalformedDescriptionsNameTheLine) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each text is paired with a fragment its message must contain. Lines count from 1 and blank
  // ones count too, hence ":2:" in the second case. The first case lacks only the final tab that
  // introduces an empty parameter list.
  const Case cases[] = {
      {"function\t0\tXMLa\tnumber\n", ":1:"},
      {"\nfunction\tx\tXMLa\tnumber\tnumber\n", ":2:"},
      {"function\t0\tXMLa\tnumber\tboolean\n", "boolean"},
      {"function\t0\tXMLa\tnumber\t\nfunction\t1\tXMLa\tnumber\t\n", "twice"},
      {"error\t10001\tONLY_NAME\n", ":1:"},
      {"help\tXMLa\tx\tdoes\n", "no function record"},
      {"function\t0\tXMLa\tnumber\tnumber\nhelp\tXMLa\tx,y\tdoes\n", "names 2 parameters, not 1"},
      {"function\t0\tXMLa\tnumber\t\nhelp\tXMLa\t\n", "4 fields"},
      {"resource\t1\n", "resource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NE(failure_of(c.text).find(c.expected), std::string::npos) << failure_of(c.text);
  }
  EXPECT_THROW(xophost::read_resources(path_ + ".missing"), std::runtime_error);
}

}  // namespace
}  // namespace host_test
