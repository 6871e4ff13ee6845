// With the C runtime's descriptor table full (documents a procedure forgot to
// close, or other files of the process), a good file is a file that cannot be
// opened, never one that is not XML: what libxml2 parses is read through the
// handle that found the file readable. Windows finds it readable through a
// system handle, which a full table leaves free: the document is read, and
// then the holding stream cannot be had. POSIX checks with a descriptor,
// which the full table refuses at once.
#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

class DescriptorLimitTest : public ModuleTest {};

// The system's reason where a full table refuses a file: only POSIX's is.
const char kTooManyOpenFiles[] = "Too many open files";

TEST_F(DescriptorLimitTest, AGoodFileIsOneThatCannotBeOpened) {
  const std::string document = temp_path("good.xml");
  write_file(document, "<item>1</item>");
  const std::string schema = temp_path("good.xsd");
  write_file(schema, R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)"
                     R"(<xs:element name="item" type="xs:integer"/></xs:schema>)");
  const double fileID = open_xml("<item>1</item>", "open.xml");

  CallOutcome opened, validated;
  std::vector<std::string> openedHistory;
  {
    const FullDescriptorTable full;
    ASSERT_TRUE(full.full());
    opened = call("XMLopenFile", {document});
    openedHistory = history();
    xophost::clear_history();
    validated = call("XMLschemaValidate", {fileID, schema});
  }

  EXPECT_EQ(number_of(opened), -2);
  // With the system's reason after the line: the descriptor table is full.
  const std::vector<std::string> cannotBeOpened[] = {
      {"XMLopenfile: File(path) to open doesn't exist, or file can't be opened\r",
       document + ": " + kTooManyOpenFiles + "\r"},
      {"XMLopenfile: Couldn't open file\r"}};
  EXPECT_TRUE(openedHistory == cannotBeOpened[0] || openedHistory == cannotBeOpened[1])
      << testing::PrintToString(openedHistory);
  EXPECT_EQ(opened.code, openedHistory == cannotBeOpened[1] ? FILE_OPEN_ERROR : 0);

  // Never 10002 (a schema that is not XML): the schema cannot be opened, or,
  // where it was read through the system's handle, it validates.
  if (validated.code == 0) {
    EXPECT_EQ(number_of(validated), 1);
    EXPECT_EQ(history(), std::vector<std::string>{});
  } else {
    EXPECT_EQ(validated.code, FILE_NOT_FOUND);
    EXPECT_EQ(history(), (std::vector<std::string>{"XMLschemaValidate: File(path) to schema "
                                                   "doesn't exist, or file can't be opened\r",
                                                   schema + ": " + kTooManyOpenFiles + "\r"}));
  }
}

}  // namespace
}  // namespace vardex_test
