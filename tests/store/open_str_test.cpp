// Documents read from strings: every function works on them, their file IDs
// are their own, they have no file to save to, and text that would not open
// from a file does not open from a string either.
#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kNotParseable[] = "XMLopenStr: XML text was not parseable\r";
// Two v elements hold three numbers between them, so a count of nodes (2) and a count of numbers
// read (3) cannot be mistaken for each other below.
const char kRun[] = "<run id=\"r1\"><v unit=\"nm\">1 2</v><v unit=\"nm\">3</v></run>";

class OpenStrTest : public ModuleTest {
 protected:
  // The checks are EXPECT because gtest's ASSERT macros return without a value and so cannot stand
  // in a function that returns a double. After a failed open the test therefore goes on with
  // whatever number came back.
  double open_str(const std::string& text) {
    const CallOutcome outcome = call("XMLopenStr", {text});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_GE(number_of(outcome), 0) << text;
    return number_of(outcome);
  }
};

TEST_F(OpenStrTest, EveryFunctionWorksOnAStringDocument) {
  const double id = open_str(kRun);
  const std::string schema = temp_path("run.xsd");
  // The schema has to accept kRun as it stands: v may repeat, and its simple content with an
  // extension allows text and a unit attribute together.
  write_file(schema,
             "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"run\">"
             "<xs:complexType><xs:sequence><xs:element name=\"v\" maxOccurs=\"unbounded\">"
             "<xs:complexType><xs:simpleContent><xs:extension base=\"xs:string\">"
             "<xs:attribute name=\"unit\"/></xs:extension></xs:simpleContent></xs:complexType>"
             "</xs:element></xs:sequence><xs:attribute name=\"id\"/></xs:complexType>"
             "</xs:element></xs:schema>");
  struct Case {
    const char* function;
    std::vector<Value> arguments;
    double result;
  };
  // The rows run in order on one document, so their order matters. The readers and the validation
  // come first and see kRun unchanged. Then //v[2] turns "3" into "4", a v holding "5" is added,
  // and deleting //v[1] removes "1 2", which leaves 4 and 5. Deleting earlier would make //v[2]
  // name another node.
  const std::vector<Case> cases = {
      {"XMLelemlist", {id}, 0},
      {"XMLlistAttr", {id, "//v", ""}, 0},
      {"XMLlistXPath", {id, "//v", ""}, 0},
      {"XMLWaveFmXPath", {id, "//v", "", ""}, 0},
      {"XMLnumWaveFmXPath", {id, "//v", "", ""}, 3},
      {"XMLnumFmXPath", {id, "count(//v)", ""}, 2},
      {"XMLschemaValidate", {id, schema}, 1},
      {"XMLsetAttr", {id, "/run", "", "id", "r2"}, 0},
      {"XMLsetNodeStr", {id, "//v[2]", "", "4"}, 0},
      {"XMLaddNode", {id, "/run", "", "v", "5", 1.0}, 0},
      {"XMLdelNode", {id, "//v[1]", ""}, 0},
      {"XMLdocDump", {id}, 0},
  };
  for (const Case& c : cases) {
    const CallOutcome outcome = call(c.function, c.arguments);
    EXPECT_EQ(outcome.code, 0) << c.function;
    EXPECT_EQ(number_of(outcome), c.result) << c.function;
  }
  // Three rows: run and its two v elements.
  EXPECT_EQ(wave("W_ElementList")->dimensions()[0], 3);
  EXPECT_EQ(string_of(call("XMLstrFmXPath", {id, "//v", "", ""})), "4 5");
  EXPECT_EQ(string_of(call("XMLstrValFmXPath", {id, "/run/@id", ""})), "r2");
  // The dump was the last row of the table, and the last history entry must still be its text, so
  // the two string reads above may print nothing. The added v has no unit, since none was given.
  EXPECT_EQ(
      history().back(),
      "<?xml version=\"1.0\"?>\r<run id=\"r2\">\r  <v unit=\"nm\">4</v>\r  <v>5</v>\r</run>\r");
  EXPECT_EQ(call("XMLcloseFile", {id, 0.0}).code, 0);
}

TEST_F(OpenStrTest, ItsFileIdIsHeldForItAloneWhileItIsOpen) {
  const double fromText = open_str("<a/>");
  // A file is opened between the two strings, so IDs of both kinds are handed out while the other
  // kind is held.
  const double fromFile = open_xml("<b/>");
  const double another = open_str("<c/>");
  EXPECT_NE(fromText, fromFile);
  EXPECT_NE(fromText, another);
  EXPECT_NE(fromFile, another);
  EXPECT_TRUE(descriptor_is_open(static_cast<int>(fromText))) << "a placeholder holds it";
  EXPECT_EQ(string_of(call("XMLstrValFmXPath", {fromText, "name(/*)", ""})), "a");
  EXPECT_EQ(call("XMLcloseFile", {fromText, 0.0}).code, 0);
  // Nothing may be opened between the close and this check, or the freed number could be in use
  // again.
  EXPECT_FALSE(descriptor_is_open(static_cast<int>(fromText))) << "let go on closing";
  EXPECT_EQ(call("XMLSAVEFILE", {fromText}).code, FILEID_NOT_VALID);
}

// Saving needs a file: the refusal says where to go, and the document stays.
TEST_F(OpenStrTest, SavingIsRefusedAndClosingWithoutSavingCloses) {
  const double id = open_str("<a/>");
  const struct {
    const char* function;
    std::vector<Value> arguments;
    const char* line;
  } refusals[] = {
      {"XMLSAVEFILE", {id}, "XMLsavefile"},
      {"XMLcloseFile", {id, 1.0}, "XMLclosefile"},
  };
  for (const auto& r : refusals) {
    xophost::clear_history();
    const CallOutcome outcome = call(r.function, r.arguments);
    EXPECT_EQ(outcome.code, DOCUMENT_HAS_NO_FILE) << r.function;
    EXPECT_EQ(number_of(outcome), -1) << r.function;
    EXPECT_EQ(history(), std::vector<std::string>{
                             std::string(r.line) +
                             ": The document was read from a string and has no file, so it was "
                             "not saved; XMLsaveCopy writes it to one\r"});
    // Asked after each refusal, the query also shows that a refused close with saving has not
    // dropped the document.
    EXPECT_EQ(number_of(call("XMLnumFmXPath", {id, "count(/a)", ""})), 1) << "still open";
  }
  EXPECT_EQ(call("XMLcloseFile", {id, 0.0}).code, 0);
  // The same call gave DOCUMENT_HAS_NO_FILE while the document was open; the different code shows
  // that the ID is gone.
  EXPECT_EQ(call("XMLSAVEFILE", {id}).code, FILEID_NOT_VALID);
}

TEST_F(OpenStrTest, ClosingAllWithSavingSavesTheFilesAndClosesTheRest) {
  const double fromText = open_str("<a/>");
  const double fromFile = open_xml("<b/>");
  // The edit makes the saved text differ from what was opened, so the file's content proves that a
  // save took place.
  ASSERT_EQ(call("XMLaddNode", {fromFile, "/b", "", "n", "", 1.0}).code, 0);
  // With -1 for the file ID, a document without a file does not make the call fail, though closing
  // it by its own ID with saving is refused.
  EXPECT_EQ(call("XMLcloseFile", {-1.0, 1.0}).code, 0);
  EXPECT_EQ(read_file(temp_path("doc.xml")), "<?xml version=\"1.0\"?>\n<b>\n  <n/>\n</b>\n");
  for (const double id : {fromText, fromFile})
    EXPECT_EQ(call("XMLSAVEFILE", {id}).code, FILEID_NOT_VALID);
}

// The rule of opening: what would not open from a file holding these bytes
// does not open from a string.
TEST_F(OpenStrTest, TextThatWouldNotOpenFromAFileIsRefused) {
  const struct {
    const char* what;
    // A std::string, so that a NUL can be part of the text. That row gives the length, 10, because
    // a plain literal would end at the NUL and leave "<a>x". The NUL is the fifth byte, hence 1:5
    // in its reason.
    std::string text;
    // The position starts the reason, with no file name before it as there is for a document
    // opened from a file. Where this is empty, the loop asks only that some reason follows the
    // function's line.
    std::string reason;
  } cases[] = {
      {"a NUL byte", std::string("<a>x\0y</a>", 10),
       "1:5: Invalid character: Char 0x0 out of allowed range"},
      {"invalid UTF-8", "<a>\xC3\x28</a>", "1:4: Invalid bytes in character encoding"},
      {"an entity expansion bomb", read_file(data_path("billion_laughs.xml")),
       "1:7: Maximum entity amplification factor exceeded, see xmlCtxtSetMaxAmplification."},
      {"an outside file",
       "<!DOCTYPE a [<!ENTITY e SYSTEM \"" + data_path("catalog.xml") + "\">]><a>&e;</a>", ""},
      {"nothing", "", "1:1: Document is empty"},
  };
  for (const auto& c : cases) {
    xophost::clear_history();
    const CallOutcome outcome = call("XMLopenStr", {c.text});
    // Text that does not parse is told by the result -1 and the history, not by an error code to
    // the host.
    EXPECT_EQ(outcome.code, 0) << c.what;
    EXPECT_EQ(number_of(outcome), -1) << c.what;
    // ASSERT, because the lines below index the first two entries.
    ASSERT_GE(history().size(), 2u) << c.what;
    EXPECT_EQ(history()[0], kNotParseable) << c.what;
    if (!c.reason.empty()) {
      EXPECT_EQ(history()[1], c.reason + "\r") << c.what;
    }
  }
  EXPECT_EQ(call("XMLcloseFile", {-1.0, 0.0}).code, 0);
}

}  // namespace
}  // namespace vardex_test
