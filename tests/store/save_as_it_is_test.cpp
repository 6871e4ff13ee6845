// What a save and a dump write is the document as it is, and a save never
// writes a file that opening would not read back: XHTML documents stay as
// they are, text that would not read back and documents without a root
// element are refused, and every other document is written byte for byte as
// libxml2's own file and memory writers write it.
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/error_codes.h"
#include "support/module_test.h"
#include "xml/xml_ptr.h"

using namespace vardex;

namespace vardex_test {
namespace {

const std::string kUnchanged = "; the file was left as it was\r";

class SaveAsItIsTest : public ModuleTest {
 protected:
  std::string dumped(double fileID) {
    xophost::clear_history();
    EXPECT_EQ(call("XMLdocDump", {fileID}).code, 0);
    std::string text;
    for (const std::string& piece : history()) text += piece;
    return text;
  }
  std::string query(double fileID, const std::string& xPath) {
    const CallOutcome outcome =
        call("XMLstrFmXPath", {fileID, xPath, std::string(""), std::string("")});
    EXPECT_EQ(outcome.code, 0) << xPath;
    return string_of(outcome).value_or("<null>");
  }
};

std::string as_history_text(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

// libxml2's own writers, as saving and printing called them before: the
// file writer in the document's encoding, the memory writer for the dump.
struct Reference {
  std::string saved;
  std::string dumped;
};
Reference libxml2_writes(const std::string& path, const std::string& scratch) {
  xml::Doc doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NOENT | XML_PARSE_NONET));
  EXPECT_TRUE(doc) << path;
  if (!doc) return {};
  xmlIndentTreeOutput = 1;
  xmlSaveFormatFileEnc(scratch.c_str(), doc.get(), nullptr, 1);
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpFormatMemory(doc.get(), &text, &size, 1);
  const xml::String owned(text);
  return {read_file(scratch), as_history_text(std::string(xml::chars(text), size))};
}

TEST_F(SaveAsItIsTest, EveryOtherDocumentIsWrittenAsLibxml2WritesIt) {
  struct Case {
    const char* what;
    std::string content;
    bool dumpUnchanged;  // printed in UTF-8 already, so printed as before
  };
  const std::vector<Case> cases = {
      {"examples/uvvis_run.xml",
       read_file(std::string(VARDEX_SOURCE_DIR) + "/examples/uvvis_run.xml"), true},
      {"examples/uvvis_run_saturated.xml",
       read_file(std::string(VARDEX_SOURCE_DIR) + "/examples/uvvis_run_saturated.xml"), true},
      {"catalog.xml", read_file(data_path("catalog.xml")), true},
      {"hostile/utf16.xml", read_file(data_path("hostile/utf16.xml")), false},
      {"no declaration, ASCII", "<r><a x=\"1\">t</a><!--c--><?pi d?><![CDATA[<x>]]></r>", true},
      {"internal subset, entities, standalone",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<!DOCTYPE r [<!ELEMENT r ANY><!ATTLIST r k CDATA #IMPLIED><!ENTITY e "
       "\"\xC3\xA9t\xC3\xA9\">]>"
       "<r k=\"&e;\">&e; &amp; &lt;<s/>mixed <b>bold</b> text</r>",
       true},
      {"namespaces",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\">"
       "<a p:x=\"1\"/><p:b/></p:r>",
       true},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">caf\xE9</r>",
       false},
      {"HTML 4 DOCTYPE, not XHTML",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
       "\"http://www.w3.org/TR/html4/strict.dtd\">"
       "<html><body><br/></body></html>",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = temp_path("doc.xml");
    write_file(path, c.content);
    const Reference reference = libxml2_writes(path, temp_path("reference.xml"));
    const double fileID = open_document(path);
    if (c.dumpUnchanged) {
      EXPECT_EQ(dumped(fileID), reference.dumped);
    }
    ASSERT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, 0);
    EXPECT_EQ(read_file(path), reference.saved);
  }
}

// libxml2 switches to its XHTML writer when a document's DOCTYPE is XHTML 1.0:
// it adds a namespace, a meta element and attributes to the file, and fills
// empty boolean attributes in the tree while it writes.
TEST_F(SaveAsItIsTest, XhtmlDocumentIsWrittenAndPrintedAsItIs) {
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
      "<html>\n  <head>\n    <title>Run 17</title>\n  </head>\n"
      "  <body>\n    <dl compact=\"\">\n      <dt>a</dt>\n    </dl>\n  </body>\n</html>\n";
  const double fileID = open_xml(document);

  EXPECT_EQ(dumped(fileID), as_history_text(document));
  EXPECT_EQ(query(fileID, "//dl/@compact"), "") << "printing changed the document";
  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  EXPECT_EQ(read_file(temp_path("doc.xml")), document);

  const double reopened = open_document(temp_path("doc.xml"));
  EXPECT_EQ(query(reopened, "/html/head/title"), "Run 17");
  ASSERT_EQ(call("XMLlistXPath", {reopened, std::string("/html/head/title"), std::string("")}).code,
            0);
  ASSERT_NE(wave("M_listXPath"), nullptr);
  EXPECT_EQ(wave("M_listXPath")->cell(0), "/html/head/title");
}

// A document that opens but whose written text no parser reads: whichever way
// the file would be written, the save is refused before the file is touched.
TEST_F(SaveAsItIsTest, TextThatWouldNotReadBackIsNeverWritten) {
  if (kDocumentSavedUnreadably == nullptr)
    GTEST_SKIP() << "no document is known that opens here and saves unreadably";
  const std::string document = kDocumentSavedUnreadably;
  const std::string refused =
      "The text written for the document would not read back, so it was not saved";
  struct Route {
    const char* what;
    std::function<void(const std::string& path)> prepare;
    double toSave;  // NaN: XMLSAVEFILE, else XMLcloseFile with this toSave
    const char* function;
  };
  const std::vector<Route> routes = {
      {"through a new file", [](const std::string&) {}, NAN, "XMLsavefile"},
      {"in place, the file has a second name",
       [&](const std::string& path) {
         std::filesystem::create_hard_link(path, temp_path("other-name.xml"));
       },
       NAN, "XMLsavefile"},
      {"closing with saving", [](const std::string&) {}, 1.0, "XMLclosefile"},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    std::filesystem::remove(temp_path("other-name.xml"));
    const double fileID = open_xml(document);
    route.prepare(temp_path("doc.xml"));
    xophost::clear_history();
    const CallOutcome outcome = std::isnan(route.toSave)
                                    ? call("XMLSAVEFILE", {fileID})
                                    : call("XMLcloseFile", {fileID, route.toSave});
    EXPECT_EQ(outcome.code, SAVE_FAILED);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_EQ(history(), std::vector<std::string>{route.function + (": " + refused) + kUnchanged});
    EXPECT_EQ(read_file(temp_path("doc.xml")), document);
    EXPECT_EQ(call("XMLdocDump", {fileID}).code, 0);
    EXPECT_EQ(number_of(call("XMLdocDump", {fileID})), 0) << "the document stays open";
    EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  }
  const auto files = std::distance(std::filesystem::directory_iterator(tempDir_),
                                   std::filesystem::directory_iterator());
  EXPECT_EQ(files, 1) << "nothing left beside the file";
}

TEST_F(SaveAsItIsTest, DocumentWithoutRootElementIsNotSavedUntilItHasOne) {
  const std::string document = "<r><a/></r>";
  const double fileID = open_xml(document);
  ASSERT_EQ(call("XMLdelNode", {fileID, std::string("/*"), std::string("")}).code, 0);

  for (const auto& [function, arguments] :
       {std::pair{"XMLsavefile", std::vector<Value>{fileID}},
        std::pair{"XMLclosefile", std::vector<Value>{fileID, 1.0}}}) {
    xophost::clear_history();
    const CallOutcome outcome =
        call(function == std::string("XMLsavefile") ? "XMLSAVEFILE" : "XMLcloseFile", arguments);
    EXPECT_EQ(outcome.code, SAVE_FAILED) << function;
    EXPECT_EQ(history(), std::vector<std::string>{
                             std::string(function) +
                             ": Document has no root element, so it was not saved" + kUnchanged});
    EXPECT_EQ(read_file(temp_path("doc.xml")), document) << function;
  }

  // The failed close kept the document and its file ID: a new root makes it savable.
  ASSERT_EQ(call("XMLaddNode", {fileID, std::string("/"), std::string(""), std::string("new"),
                                std::string(""), 1.0})
                .code,
            0);
  EXPECT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, 0);
  EXPECT_EQ(read_file(temp_path("doc.xml")), "<?xml version=\"1.0\"?>\n<new/>\n");
}

}  // namespace
}  // namespace vardex_test
