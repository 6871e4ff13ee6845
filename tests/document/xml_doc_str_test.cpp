// XMLdocStr: a document as a string, as a save writes it and in UTF-8, and
// refused where a save would be refused.
#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

class DocStrTest : public ModuleTest {};

TEST_F(DocStrTest, GivesTheSavedTextInUtf8) {
  const struct {
    const char* what;
    std::string file;
    std::string text;
  } cases[] = {
      {"UTF-16 with a byte-order mark", read_file(data_path("hostile/utf16.xml")),
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"\xC3\xA9\">caf\xC3\xA9 "
       "\xE6\xBC\xA2\xE5\xAD\x97</r>\n"},
      {"ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><r "
       "a=\"\xE9\">caf\xE9<b/></r>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<r "
       "a=\"\xC3\xA9\">caf\xC3\xA9<b/></r>\n"},
      {"no encoding declared", "<r><a>caf\xC3\xA9 &#x6F22;</a></r>",
       "<?xml version=\"1.0\"?>\n<r>\n  <a>caf\xC3\xA9 \xE6\xBC\xA2</a>\n</r>\n"},
  };
  for (const auto& c : cases) {
    const double fileID = open_xml(c.file);
    xophost::clear_history();
    const CallOutcome outcome = call("XMLdocStr", {fileID});
    EXPECT_EQ(outcome.code, 0) << c.what;
    EXPECT_EQ(string_of(outcome), c.text) << c.what;
    EXPECT_TRUE(history().empty()) << c.what;
    // The text opens again as the same document.
    const double again = number_of(call("XMLopenStr", {string_of(outcome)}));
    EXPECT_EQ(string_of(call("XMLdocStr", {again})), c.text) << c.what;
    EXPECT_EQ(call("XMLcloseFile", {-1.0, 0.0}).code, 0);
  }
}

// What a save would refuse to write is not given as a string either; the
// document stays as it was.
TEST_F(DocStrTest, TextASaveWouldRefuseIsRefused) {
  struct Case {
    const char* what;
    std::string document;
    const char* edit;  // an XPath whose nodes are deleted first, or null
    std::string line;
  };
  std::vector<Case> cases = {
      {"no root element", "<r/>", "/r",
       "XMLdocStr: Document has no root element, so no text was made\r"},
  };
  if (kDocumentSavedUnreadably != nullptr)
    cases.push_back({"text that would not read back", kDocumentSavedUnreadably, nullptr,
                     "XMLdocStr: The text written for the document would not read back, so no "
                     "text was made\r"});
  for (const Case& c : cases) {
    const double fileID = open_xml(c.document);
    if (c.edit != nullptr) {
      ASSERT_EQ(call("XMLdelNode", {fileID, c.edit, ""}).code, 0);
    }
    xophost::clear_history();
    const CallOutcome outcome = call("XMLdocStr", {fileID});
    EXPECT_EQ(outcome.code, DOCUMENT_TEXT_REFUSED) << c.what;
    EXPECT_EQ(string_of(outcome), "") << c.what;
    EXPECT_EQ(history(), std::vector<std::string>{c.line}) << c.what;
    EXPECT_EQ(call("XMLdocDump", {fileID}).code, 0) << c.what << ": still open";
    EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  }
}

TEST_F(DocStrTest, AnUnknownFileIdGivesEmptyTextAndTheLine) {
  const CallOutcome outcome = call("XMLdocStr", {42.0});
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(string_of(outcome), "");
  EXPECT_EQ(history(), std::vector<std::string>{"XMLdocStr: fileID isn't valid\r"});
}

}  // namespace
}  // namespace vardex_test
