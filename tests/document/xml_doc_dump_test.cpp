// XMLdocDump: the document, indented, in history entries of 400 bytes.
#include <algorithm>
#include <cstdlib>

#include "support/failing_xml_allocation.h"
#include "support/module_test.h"
#include "support/test_system.h"

namespace vardex_test {
namespace {

constexpr size_t kPiece = 400;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// What libxml2 writes, indented, for <r><a>TEXT</a></r>; the file holds the
// same elements without any white space between them.
struct SizedDocument {
  std::string file;
  std::string indented;
};

// A document whose indented form is exactly `length` bytes. Its text holds
// line feeds and, when there is a cut, a two-byte character across the first.
SizedDocument document_of_length(size_t length) {
  const std::string head = kDeclaration + "\n<r>\n  <a>";
  const std::string tail = "</a>\n</r>\n";
  std::string text = "first line\nsecond line\n";
  if (length > kPiece) {
    text.append(kPiece - 1 - head.size() - text.size(), 'x');
    text += "\xC3\xA9";
  }
  text.append(length - head.size() - tail.size() - text.size(), 'y');
  return {kDeclaration + "<r><a>" + text + "</a></r>", head + text + tail};
}

std::string as_history_text(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

class XMLdocDumpTest : public ModuleTest {};

TEST_F(XMLdocDumpTest, CutsTheIndentedDocumentIntoPiecesOf400Bytes) {
  const struct {
    size_t length;
    size_t pieces;
  } cases[] = {{kPiece, 1},
               {2 * kPiece, 2},
               {2 * kPiece + 1, 3},
               // Over a million bytes, gathered in more than one block.
               {2560 * kPiece + 1, 2561}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const SizedDocument document = document_of_length(c.length);
    ASSERT_EQ(document.indented.size(), c.length);
    const double fileID = open_xml(document.file);
    xophost::clear_history();

    const CallOutcome outcome = call("XMLdocDump", {fileID});

    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), 0);
    const std::vector<std::string> printed = history();
    ASSERT_EQ(printed.size(), c.pieces);
    const std::string expected = as_history_text(document.indented);
    for (size_t i = 0; i < c.pieces; ++i) {
      // Fixed offsets: no line end added, a character split where it falls.
      EXPECT_EQ(printed[i], expected.substr(i * kPiece, kPiece)) << "piece " << i;
    }
    EXPECT_EQ(printed.back().size(), c.length - (c.pieces - 1) * kPiece);
  }
}

TEST_F(XMLdocDumpTest, LeavesTheDocumentAsItWas) {
  const std::string path = temp_path("kept.xml");
  const double fileID = open_xml(kDeclaration + "<r><a>1</a><!--c--><b x=\"2\"/></r>", "kept.xml");
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  const std::string saved = read_file(path);

  ASSERT_EQ(call("XMLdocDump", {fileID}).code, 0);
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);

  EXPECT_EQ(read_file(path), saved);
}

// The history holds UTF-8 text: a document in another encoding is printed
// converted, its declaration naming UTF-8, and one without a declared
// encoding prints its characters as they are rather than as references.
TEST_F(XMLdocDumpTest, PrintsEveryDocumentAsUtf8) {
  const std::string utf16 = read_file(data_path("hostile/utf16.xml"));
  const struct {
    const char* what;
    std::string file;
    std::string printed;
  } cases[] = {
      {"UTF-16 with a byte-order mark", utf16,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<r a=\"\xC3\xA9\">caf\xC3\xA9 "
       "\xE6\xBC\xA2\xE5\xAD\x97</r>\r"},
      {"ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><r "
       "a=\"\xE9\">caf\xE9</r>",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r<r "
       "a=\"\xC3\xA9\">caf\xC3\xA9</r>\r"},
      {"no encoding declared", "<r a=\"\xC3\xA9\">caf\xC3\xA9 &#x6F22;</r>",
       "<?xml version=\"1.0\"?>\r<r a=\"\xC3\xA9\">caf\xC3\xA9 \xE6\xBC\xA2</r>\r"},
  };
  for (const auto& c : cases) {
    const double fileID = open_xml(c.file);
    xophost::clear_history();
    const CallOutcome outcome = call("XMLdocDump", {fileID});
    EXPECT_EQ(outcome.code, 0) << c.what;
    EXPECT_EQ(number_of(outcome), 0) << c.what;
    std::string printed;
    for (const std::string& piece : history()) printed += piece;
    EXPECT_EQ(printed, c.printed) << c.what;
  }
}

TEST_F(XMLdocDumpTest, UnknownFileIDPrintsTheMessageAsALine) {
  const CallOutcome outcome = call("XMLdocDump", {4242.0});

  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), -1);
  EXPECT_EQ(history(), std::vector<std::string>{"XMLdocdump: fileID isn't valid\r"});
}

TEST_F(XMLdocDumpTest, ASerialisationThatRunsOutOfMemoryIsAFailure) {
  link_module();
  const double fileID = open_xml("<r/>");
  xophost::clear_history();

  CallOutcome outcome;
  {
    const FailingXmlAllocation noMemory(FailingXmlAllocation::every_call);
    outcome = call("XMLdocDump", {fileID});
  }

  EXPECT_EQ(outcome.code, NOMEM);
  EXPECT_EQ(number_of(outcome), -1);
  EXPECT_TRUE(history().empty());
}

}  // namespace
}  // namespace vardex_test
