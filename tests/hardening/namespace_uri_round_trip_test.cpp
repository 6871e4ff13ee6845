// A namespace URI may hold "&" (a query string) or, escaped, "<". libxml2
// writes such a URI unescaped; the module escapes it for the length of each
// save and dump, so the file reads back with the same URI and the document in
// memory keeps its own.
#include "support/module_test.h"

namespace vardex_test {
namespace {

const char kDocument[] =
    "<r xmlns:q=\"http://example.com/?a=1&amp;b=2\" xmlns=\"urn:a&lt;b&amp;c\">"
    "<q:x>query</q:x><y>default</y></r>";

class NamespaceUriRoundTripTest : public ModuleTest {
 protected:
  // The text of the leaf elements in either of the two namespaces.
  std::string in_both(double fileID) {
    const CallOutcome outcome =
        call("XMLstrFmXPath",
             {fileID,
              std::string("//*[not(*)][namespace-uri() = 'http://example.com/?a=1&b=2' or "
                          "namespace-uri() = 'urn:a<b&c']"),
              std::string(""), std::string("")});
    EXPECT_EQ(outcome.code, 0);
    return string_of(outcome).value_or("");
  }
};

TEST_F(NamespaceUriRoundTripTest, SavedAndDumpedUrisReadBackUnchanged) {
  const double fileID = open_xml(kDocument);
  ASSERT_EQ(in_both(fileID), "query default");

  ASSERT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  EXPECT_EQ(in_both(fileID), "query default") << "the document in memory keeps its URIs";
  const std::string saved = read_file(temp_path("doc.xml"));
  EXPECT_NE(saved.find("xmlns:q=\"http://example.com/?a=1&amp;b=2\""), std::string::npos) << saved;

  xophost::clear_history();
  ASSERT_EQ(call("XMLdocDump", {fileID}).code, 0);
  std::string dumped;
  for (const std::string& piece : history()) dumped += piece;
  EXPECT_NE(dumped.find("xmlns=\"urn:a&lt;b&amp;c\""), std::string::npos) << dumped;

  EXPECT_EQ(in_both(open_document(temp_path("doc.xml"))), "query default");
}

TEST_F(NamespaceUriRoundTripTest, CreatedDocumentWithSuchAUriReadsBack) {
  const std::string path = temp_path("made.xml");
  const CallOutcome made =
      call("XMLcreateFile",
           {path, std::string("r"), std::string("http://example.com/?a=1&b=2"), std::string("q")});
  ASSERT_EQ(made.code, 0);
  ASSERT_EQ(call("XMLcloseFile", {number_of(made), 1.0}).code, 0);
  const CallOutcome reopened = call("XMLopenFile", {path});
  EXPECT_GE(number_of(reopened), 0) << read_file(path);
}

}  // namespace
}  // namespace vardex_test
