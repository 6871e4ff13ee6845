// Hostile documents (tests/data/hostile) and what opening each one gives.
// Entity bombs, bytes that are not the declared encoding
// and NUL bytes are refused as not parseable; a UTF-16 document opens and
// its text reaches the caller as UTF-8. External entities and URLs are
// covered with the opening tests.
#include "support/module_test.h"

namespace vardex_test {
namespace {

const char kNotParseable[] = "XMLopenfile: XML file was not parseable\r";

class HostileDocumentsTest : public ModuleTest {
 protected:
  // The text content of the root element.
  std::optional<std::string> root_text(double fileID) {
    const CallOutcome outcome =
        call("XMLstrFmXPath", {fileID, std::string("/*"), std::string(""), std::string("")});
    EXPECT_EQ(outcome.code, 0);
    return string_of(outcome);
  }
};

TEST_F(HostileDocumentsTest, OutcomeTable) {
  struct Case {
    const char* file;
    bool opens;
    const char* rootText;                   // checked when the document opens
    std::vector<std::string> history = {};  // when it does not
  };
  const std::vector<Case> cases = {
      // Ten levels of ten references each, declared through parameter entities.
      {"parameter_entity_bomb.xml",
       false,
       nullptr,
       {kNotParseable,
        "parameter_entity_bomb.xml:14:9: PEReferences forbidden in internal subset\r",
        "parameter_entity_bomb.xml:16:13: Entity 'boom' not defined\r"}},
      // One entity of 20 000 bytes referenced 5000 times: 100 MB of text.
      {"quadratic_blowup.xml",
       false,
       nullptr,
       {kNotParseable,
        "quadratic_blowup.xml:3:154: Maximum entity amplification factor exceeded, see "
        "xmlCtxtSetMaxAmplification.\r"}},
      {"invalid_utf8.xml",
       false,
       nullptr,
       {kNotParseable, "invalid_utf8.xml:2:7: Invalid bytes in character encoding\r"}},
      {"nul_byte.xml",
       false,
       nullptr,
       {kNotParseable, "nul_byte.xml:2:10: Invalid character: Char 0x0 out of allowed range\r",
        "nul_byte.xml:2:10: PCDATA invalid Char value 0\r"}},
      {"utf16.xml", true, "caf\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97"},
  };
  for (const Case& c : cases) {
    xophost::clear_history();
    const CallOutcome outcome = call("XMLopenFile", {data_path(std::string("hostile/") + c.file)});
    EXPECT_EQ(outcome.code, 0) << c.file;
    if (!c.opens) {
      EXPECT_EQ(number_of(outcome), -1) << c.file;
      EXPECT_EQ(history(), c.history) << c.file;
      continue;
    }
    ASSERT_GE(number_of(outcome), 0) << c.file;
    EXPECT_TRUE(history().empty()) << c.file;
    EXPECT_EQ(root_text(number_of(outcome)), c.rootText) << c.file;
  }
  EXPECT_EQ(call("XMLcloseFile", {-1.0, 0.0}).code, 0);
}

TEST_F(HostileDocumentsTest, Utf16DocumentSurvivesASaveAndReopening) {
  write_file(temp_path("utf16.xml"), read_file(data_path("hostile/utf16.xml")));
  const double fileID = open_document(temp_path("utf16.xml"));
  const std::optional<std::string> before = root_text(fileID);
  ASSERT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, 0);
  const std::string saved = read_file(temp_path("utf16.xml"));
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved.substr(0, 2), "\xff\xfe") << "written in its own encoding, with its mark";
  EXPECT_EQ(root_text(open_document(temp_path("utf16.xml"))), before);
}

// Without its huge-document option libxml2 refuses a text node of more than
// 10,000,000 bytes (an instrument's spectrum of a million numbers in one
// element); the module reads it, and a save of it reads back.
TEST_F(HostileDocumentsTest, TextNodesPastTenMegabytesOpenWholeAndSave) {
  const size_t pastTheOldLimit = 12'000'000;
  std::string numbers;
  numbers.reserve(pastTheOldLimit + 8);
  while (numbers.size() < pastTheOldLimit) numbers += "1.5 ";
  write_file(temp_path("spectrum.xml"), "<r>" + numbers + "</r>");
  double fileID = open_document(temp_path("spectrum.xml"));
  EXPECT_EQ(root_text(fileID), numbers);
  ASSERT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, 0);
  fileID = open_document(temp_path("spectrum.xml"));
  EXPECT_EQ(root_text(fileID), numbers);
}

// Nesting is still bounded: a document 100,000 elements deep is refused at
// the parser's depth limit, before it builds anything that deep.
TEST_F(HostileDocumentsTest, NestingPastTheDepthLimitIsRefused) {
  const int depth = 100'000;
  std::string xml;
  xml.reserve(7 * depth);
  for (int level = 0; level < depth; ++level) xml += "<a>";
  for (int level = 0; level < depth; ++level) xml += "</a>";
  write_file(temp_path("deep.xml"), xml);
  const CallOutcome outcome = call("XMLopenFile", {temp_path("deep.xml")});
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), -1);
  EXPECT_EQ(
      history(),
      (std::vector<std::string>{
          kNotParseable,
          "deep.xml:1:6147: Excessive depth in document: 2048, use XML_PARSE_HUGE option\r"}));
}

}  // namespace
}  // namespace vardex_test
