// Creating documents: namespaces on the root, names refused before any file is
// touched, a new file created at once and an existing one left as it was until
// the first save.
#include <filesystem>

#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kXmlNamespace[] = "http://www.w3.org/XML/1998/namespace";
// A new document declares UTF-8.
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

class CreateFileTest : public ModuleTest {
 protected:
  CallOutcome create(const std::string& path, const Value& root, const Value& uri,
                     const Value& prefix) {
    return call("XMLcreateFile", {path, root, uri, prefix});
  }
};

TEST_F(CreateFileTest, RootNamespaceAsWrittenBySave) {
  struct Case {
    const char* prefix;
    const char* uri;
    const char* savedRoot;
  };
  const std::vector<Case> cases = {
      {"p", "urn:x", "<p:data xmlns:p=\"urn:x\"/>"},
      {"", "urn:x", "<data xmlns=\"urn:x\"/>"},
      {"", "", "<data/>"},
      // The xml prefix is bound without a declaration.
      {"xml", kXmlNamespace, "<xml:data/>"},
  };
  for (const Case& c : cases) {
    // A file of its own for each: on Windows the document still open on a
    // file keeps another from replacing it (see docs/windows.md).
    const std::string path = temp_path("new-" + std::to_string(&c - cases.data()) + ".xml");
    const CallOutcome outcome =
        create(path, std::string("data"), std::string(c.uri), std::string(c.prefix));
    ASSERT_EQ(outcome.code, 0) << c.savedRoot;
    const double fileID = number_of(outcome);
    EXPECT_GE(fileID, 0);
    EXPECT_EQ(read_file(path), "") << "nothing is written before the first save";
    EXPECT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
    EXPECT_EQ(read_file(path), std::string(kDeclaration) + c.savedRoot + "\n");
  }
}

// XPath sees the root, and an element added under it without a prefix, in
// the namespace given, as it does once the file is saved and opened again.
TEST_F(CreateFileTest, RootIsInItsNamespaceInMemoryAsInTheSavedFile) {
  struct Case {
    const char* prefix;
    const char* uri;
  };
  const std::vector<Case> cases = {{"", "urn:x"}, {"p", "urn:x"}, {"xml", kXmlNamespace}};
  for (const Case& c : cases) {
    const std::string path = temp_path(std::string("ns-") + c.prefix + ".xml");
    double fileID =
        number_of(create(path, std::string("data"), std::string(c.uri), std::string(c.prefix)));
    ASSERT_EQ(call("XMLaddNode", {fileID, "/*", "", "n", "1", 1.0}).code, 0);
    const std::string binding = std::string("d=") + c.uri;
    for (const char* when : {"in memory", "after reopening"}) {
      const CallOutcome found = call("XMLstrFmXPath", {fileID, "/d:data/d:n", binding, ""});
      EXPECT_EQ(string_of(found), "1") << c.uri << " " << c.prefix << ": " << when;
      ASSERT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, 0);
      fileID = open_document(path);
    }
  }
}

// Declared UTF-8, a new document's file holds non-ASCII characters as
// themselves, not as references, and reads back as the same document.
TEST_F(CreateFileTest, ANewDocumentIsWrittenAsUtf8) {
  const std::string path = temp_path("utf8.xml");
  const std::string name = "\xC3\x85sa \xE6\xBC\xA2";  // Åsa 漢
  double fileID = number_of(create(path, std::string("data"), std::string(""), std::string("")));
  ASSERT_EQ(call("XMLaddNode", {fileID, "/data", "", "operator", name, 1.0}).code, 0);
  ASSERT_EQ(call("XMLsetAttr", {fileID, "/data/operator", "", "who", name}).code, 0);
  ASSERT_EQ(call("XMLcloseFile", {fileID, 1.0}).code, 0);
  EXPECT_EQ(read_file(path), std::string(kDeclaration) + "<data>\n  <operator who=\"" + name +
                                 "\">" + name + "</operator>\n</data>\n");
  fileID = open_document(path);
  EXPECT_EQ(string_of(call("XMLstrFmXPath", {fileID, "/data/operator", "", ""})), name);
  EXPECT_EQ(string_of(call("XMLstrFmXPath", {fileID, "/data/operator/@who", "", ""})), name);
}

// A procedure may stop between the create and the save: a file that exists
// is left as it was until the first save replaces it. A new path is created
// empty at once.
TEST_F(CreateFileTest, AnExistingFileIsLeftAsItWasUntilTheFirstSave) {
  const std::string path = temp_path("old.xml");
  write_file(path, "<old>content</old>");
  const double unsaved =
      number_of(create(path, std::string("data"), std::string(""), std::string("")));
  ASSERT_GE(unsaved, 0);
  EXPECT_EQ(read_file(path), "<old>content</old>");
  EXPECT_EQ(call("XMLcloseFile", {unsaved, 0.0}).code, 0);
  EXPECT_EQ(read_file(path), "<old>content</old>") << "closing without saving";

  // Saved and saved again through the stream that holds the file, on Windows too.
  const double saved =
      number_of(create(path, std::string("data"), std::string(""), std::string("")));
  ASSERT_GE(saved, 0);
  EXPECT_EQ(call("XMLSAVEFILE", {saved}).code, 0);
  EXPECT_EQ(read_file(path), std::string(kDeclaration) + "<data/>\n");
  EXPECT_EQ(call("XMLaddNode", {saved, std::string("/data"), std::string(""), std::string("n"),
                                std::string(""), 1.0})
                .code,
            0);
  EXPECT_EQ(call("XMLcloseFile", {saved, 1.0}).code, 0);
  EXPECT_EQ(read_file(path), std::string(kDeclaration) + "<data>\n  <n/>\n</data>\n");

  const std::string fresh = temp_path("fresh.xml");
  ASSERT_GE(number_of(create(fresh, std::string("data"), std::string(""), std::string(""))), 0);
  EXPECT_TRUE(std::filesystem::exists(fresh));
  EXPECT_EQ(read_file(fresh), "");
}

// Two documents on one file would each replace the other's saves, and on
// Windows neither could save while the other holds the file.
TEST_F(CreateFileTest, AFileAnOpenDocumentHasIsRefused) {
  const char line[] =
      "XMLcreateFile: An open document has that file, so no document was made; the file was "
      "left as it was\r";
  const std::string path = temp_path("doc.xml");
  const double opened = open_xml("<kept/>", "doc.xml");
  const std::string link = temp_path("link.xml");
  std::filesystem::create_hard_link(path, link);
  const std::string created = temp_path("created.xml");
  ASSERT_GE(number_of(create(created, std::string("c"), std::string(""), std::string(""))), 0);

  struct Case {
    const char* what;
    std::string given;
    std::string file;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"the opened document's path", path, path, "<kept/>"},
      {"its colon path", colon_path_of(path), path, "<kept/>"},
      {"another name of its file", link, path, "<kept/>"},
      {"a created document's path", created, created, ""},
  };
  for (const Case& c : cases) {
    xophost::clear_history();
    const CallOutcome outcome =
        create(c.given, std::string("data"), std::string(""), std::string(""));
    EXPECT_EQ(outcome.code, FILE_OF_OPEN_DOCUMENT) << c.what;
    EXPECT_EQ(number_of(outcome), -1) << c.what;
    EXPECT_EQ(history(), std::vector<std::string>{line}) << c.what;
    EXPECT_EQ(read_file(c.file), c.content) << c.what;
  }
  EXPECT_EQ(call("XMLSAVEFILE", {opened}).code, 0) << "the document keeps its file";
  EXPECT_EQ(read_file(path), "<?xml version=\"1.0\"?>\n<kept/>\n");

  EXPECT_EQ(call("XMLcloseFile", {opened, 0.0}).code, 0);
  EXPECT_GE(number_of(create(path, std::string("data"), std::string(""), std::string(""))), 0)
      << "once the document is closed";
}

TEST_F(CreateFileTest, RefusalsLeaveTheDiskUntouched) {
  struct Case {
    const char* what;
    Value root, uri, prefix;
    int code;
  };
  const std::vector<Case> cases = {
      {"root name starting with a digit", std::string("1data"), std::string(""), std::string(""),
       INVALID_XML_NAME},
      {"root name with blanks", std::string(" data"), std::string(""), std::string(""),
       INVALID_XML_NAME},
      {"empty root name", std::string(""), std::string(""), std::string(""), INVALID_XML_NAME},
      {"prefix with a colon", std::string("data"), std::string("urn:x"), std::string("a:b"),
       INVALID_XML_NAME},
      {"prefix starting with a digit", std::string("data"), std::string("urn:x"), std::string("1p"),
       INVALID_XML_NAME},
      {"namespace URI that is not UTF-8", std::string("data"), std::string("urn:\xff"),
       std::string(""), NODE_CREATE_FAILED},
      {"namespace URI with a control character", std::string("data"), std::string("urn:\x01"),
       std::string("p"), NODE_CREATE_FAILED},
      // libxml2's own check would take the byte for a Latin-1 letter.
      {"root name that is not UTF-8", std::string("d\xff"), std::string(""), std::string(""),
       INVALID_XML_NAME},
      {"prefix that is not UTF-8", std::string("data"), std::string("urn:x"), std::string("p\xe9"),
       INVALID_XML_NAME},
      // The prefix is an argument of its own: a root name a:b would be
      // written p:a:b, or with a prefix nothing declares.
      {"root name with a colon", std::string("a:b"), std::string("urn:x"), std::string("p"),
       INVALID_XML_NAME},
      {"root name with a colon and no prefix", std::string("a:b"), std::string(""), std::string(""),
       INVALID_XML_NAME},
      {"prefix xmlns", std::string("data"), std::string("urn:x"), std::string("xmlns"),
       INVALID_XML_NAME},
      // Declarations a parser refuses, or reads otherwise.
      {"prefix without a namespace", std::string("data"), std::string(""), std::string("p"),
       NODE_CREATE_FAILED},
      {"prefix xml for another namespace", std::string("data"), std::string("urn:x"),
       std::string("xml"), NODE_CREATE_FAILED},
      {"prefix xml without a namespace", std::string("data"), std::string(""), std::string("xml"),
       NODE_CREATE_FAILED},
      {"the XML namespace for another prefix", std::string("data"), std::string(kXmlNamespace),
       std::string("p"), NODE_CREATE_FAILED},
      {"the XML namespace as the default", std::string("data"), std::string(kXmlNamespace),
       std::string(""), NODE_CREATE_FAILED},
      {"the xmlns namespace", std::string("data"), std::string("http://www.w3.org/2000/xmlns/"),
       std::string("p"), NODE_CREATE_FAILED},
      {"namespace URI with a tab", std::string("data"), std::string("urn:a\tb"), std::string(""),
       NODE_CREATE_FAILED},
      {"namespace URI with a line end", std::string("data"), std::string("urn:a\r\nb"),
       std::string("p"), NODE_CREATE_FAILED},
      // Longer than the 10,000,000 bytes libxml2 reads of a name.
      {"root name too long to read back", std::string(10000001, 'r'), std::string(""),
       std::string(""), INVALID_XML_NAME},
      {"prefix too long to read back", std::string("data"), std::string("urn:x"),
       std::string(10000001, 'p'), INVALID_XML_NAME},
      {"null root", null_string, std::string(""), std::string(""), NULL_STRING_ARG},
      {"null namespace", std::string("data"), null_string, std::string(""), NULL_STRING_ARG},
      {"null prefix", std::string("data"), std::string(""), null_string, NULL_STRING_ARG},
  };
  const std::string existing = temp_path("existing.xml");
  write_file(existing, "<keep/>");
  for (const Case& c : cases) {
    for (const std::string& path : {existing, temp_path("absent.xml")}) {
      const CallOutcome outcome = create(path, c.root, c.uri, c.prefix);
      EXPECT_EQ(outcome.code, c.code) << c.what;
      EXPECT_EQ(number_of(outcome), -1) << c.what;
    }
    EXPECT_EQ(read_file(existing), "<keep/>") << c.what;
    EXPECT_FALSE(std::filesystem::exists(temp_path("absent.xml"))) << c.what;
  }
  EXPECT_TRUE(history().empty());
}

TEST_F(CreateFileTest, HostFailuresAreReturned) {
  const CallOutcome nullName =
      call("XMLcreateFile", {null_string, std::string("r"), std::string(""), std::string("")});
  EXPECT_EQ(nullName.code, USING_NULL_STRVAR);
  EXPECT_EQ(number_of(nullName), -1);

  SKIP_UNLESS_HOST_SEES("XOPOpenFile");
  xophost::fail_call("XOPOpenFile", 1, FILE_OPEN_ERROR);
  const CallOutcome notOpened =
      create(temp_path("x.xml"), std::string("r"), std::string(""), std::string(""));
  EXPECT_EQ(notOpened.code, FILE_OPEN_ERROR);
  EXPECT_EQ(number_of(notOpened), -1);
  EXPECT_EQ(call("XMLcloseFile", {-1.0, 1.0}).code, 0) << "no record was stored";
}

}  // namespace
}  // namespace vardex_test
