// A document read from a file in another encoding than UTF-8 is saved in it
// again. libxml2 writes a character the encoding lacks as a character
// reference: in text and attribute values that reads back as the character,
// in a name it is not allowed, and in a comment, a processing instruction or
// a CDATA section it reads back as the literal characters "&#N;".
#include "edit/edit_test.h"
#include "host/error_codes.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kLatin1[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><!--c--><?pi x?><t><![CDATA[d]]></t></r>";
const std::string kHan = "\xe4\xb8\xad";  // U+4E2D, which ISO-8859-1 lacks

class DocumentEncodingTest : public EditTest {};

TEST_F(DocumentEncodingTest, TextTheEncodingLacksIsRefusedWhereItWouldBeLiteral) {
  const std::string line = ": The document's encoding lacks a character of the text\r";
  struct Case {
    const char* function;
    std::vector<Value> (*arguments)(double fileID);
  };
  const std::vector<Case> cases = {
      {"XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//comment()"), text(""), "a" + kHan};
       }},
      {"XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//processing-instruction()"), text(""), kHan};
       }},
      {"XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//t/text()"), text(""), kHan};
       }},
      // An element selected beside the comment is not changed either.
      {"XMLsetNodeStr",
       [](double id) {
         return std::vector<Value>{id, text("//node()"), text(""), kHan};
       }},
      {"XMLaddNode",
       [](double id) {
         return std::vector<Value>{id, text("/r"), text(""), text("n"), kHan, 8.0};
       }},
  };
  open(kLatin1);
  for (const Case& c : cases)
    expect_refused(c.function, c.arguments(fileID_), UNENCODABLE_TEXT, {c.function + line},
                   c.function);
}

TEST_F(DocumentEncodingTest, TextTheEncodingHoldsReadsBackAsGiven) {
  // Text that holds "&" itself, and text that looks like a reference.
  const std::string given = "caf\xc3\xa9 & &#20013; &amp;";
  const std::vector<const char*> places = {"//comment()", "//processing-instruction()",
                                           "//t/text()"};
  open(kLatin1);
  for (const char* place : places)
    ASSERT_EQ(call("XMLsetNodeStr", {fileID_, text(place), text(""), given}).code, 0) << place;
  // Text and attribute values may hold any character: references read back.
  ASSERT_EQ(call("XMLaddNode", {fileID_, text("/r"), text(""), text("e"), kHan, 1.0}).code, 0);
  ASSERT_EQ(call("XMLsetAttr", {fileID_, text("/r/e"), text(""), text("k"), kHan}).code, 0);
  reopen();
  for (const char* place : places) EXPECT_EQ(query(place), given) << place;
  EXPECT_EQ(query("/r/e"), kHan);
  EXPECT_EQ(query("/r/e/@k"), kHan);
}

TEST_F(DocumentEncodingTest, NameTheEncodingLacksIsRefused) {
  open("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b/></a>");
  const std::string lacking = "d\xc5\xa1";  // U+0161 is not in ISO-8859-1
  expect_refused("XMLsetAttr", {fileID_, text("//b"), text(""), lacking, text("v")},
                 INVALID_XML_NAME, {}, "attribute name");
  expect_refused("XMLaddNode", {fileID_, text("//b"), text(""), lacking, text(""), 1.0},
                 INVALID_XML_NAME, {}, "element name");

  const std::string fitting = "caf\xc3\xa9";  // U+00E9 is
  EXPECT_EQ(call("XMLsetAttr", {fileID_, text("//b"), text(""), fitting, text("v")}).code, 0);
  EXPECT_EQ(call("XMLaddNode", {fileID_, text("//b"), text(""), fitting, text(""), 1.0}).code, 0);
  reopen();
  EXPECT_EQ(query("//b/@*"), "v") << "the saved file reads back";
}

// Each character is judged by what a reopening reads, not by the bytes the
// encoder writes: in UTF-16 every character fits, though many of its bytes
// are the byte of "&"; Shift_JIS lacks U+00E9 and has U+4E2D.
TEST_F(DocumentEncodingTest, Utf16HoldsEveryCharacter) {
  std::string u16 = "\xff\xfe";  // the declaration and <r/> in UTF-16LE
  for (const char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>"))
    u16 += std::string{c, '\0'};
  write_file(temp_path("doc.xml"), u16);
  fileID_ = open_document(temp_path("doc.xml"));
  const std::string hBar = "\xc4\xa6";  // U+0126, written 26 01
  EXPECT_EQ(call("XMLsetAttr", {fileID_, text("/r"), text(""), hBar, text("v")}).code, 0);
  EXPECT_EQ(call("XMLaddNode", {fileID_, text("/r"), text(""), text("n"), hBar, 8.0}).code, 0);
  reopen();
  EXPECT_EQ(query("/r/comment()"), hBar);
}

TEST_F(DocumentEncodingTest, ShiftJisLacksSomeCharactersAndHoldsOthers) {
  open("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r/>");
  EXPECT_EQ(call("XMLaddNode", {fileID_, text("/r"), text(""), text("n"), kHan, 8.0}).code, 0);
  expect_refused("XMLaddNode", {fileID_, text("/r"), text(""), text("n"), text("\xc3\xa9"), 8.0},
                 UNENCODABLE_TEXT,
                 {"XMLaddNode: The document's encoding lacks a character of the text\r"}, "é");
  reopen();
  EXPECT_EQ(query("/r/comment()"), kHan);
}

// A document in an encoding that neither libxml2 nor the system converts
// does not open, and the reason names the encoding.
TEST_F(DocumentEncodingTest, EncodingNothingConvertsIsNamedInTheReason) {
  write_file(temp_path("doc.xml"), "<?xml version=\"1.0\" encoding=\"x-vardex-unknown\"?><r/>");
  EXPECT_EQ(number_of(call("XMLopenFile", {temp_path("doc.xml")})), -1);
  const std::vector<std::string> lines = {"XMLopenfile: XML file was not parseable\r",
                                          "doc.xml:1:48: Unsupported encoding: x-vardex-unknown\r"};
  EXPECT_EQ(history(), lines);
}

}  // namespace
}  // namespace vardex_test
