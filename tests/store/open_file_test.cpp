// Opening documents: the outcome table, bad input, and documents that try to
// make the parser read something else.
#include <filesystem>

#include "support/loopback_server.h"
#include "support/module_test.h"

namespace vardex_test {
namespace {

const char kMissing[] = "XMLopenfile: File(path) to open doesn't exist, or file can't be opened\r";
const char kNotParseable[] = "XMLopenfile: XML file was not parseable\r";

// The history of a document refused as not parseable: the line, then the
// reasons, each a line.
std::vector<std::string> not_parseable(const std::vector<std::string>& reasons) {
  std::vector<std::string> lines = {kNotParseable};
  for (const std::string& reason : reasons) lines.push_back(reason + "\r");
  return lines;
}

class OpenFileTest : public ModuleTest {};

TEST_F(OpenFileTest, OpensDocumentUnderItsStreamDescriptor) {
  const CallOutcome first = call("XMLopenFile", {data_path("catalog.xml")});
  const CallOutcome second = call("XMLopenFile", {data_path("catalog.xml")});
  EXPECT_EQ(first.code, 0);
  EXPECT_EQ(second.code, 0);
  EXPECT_GE(number_of(first), 3);  // a descriptor number above the standard streams
  EXPECT_NE(number_of(first), number_of(second)) << "two opens, two documents";
  EXPECT_TRUE(history().empty());
  // The file ID is the number of a descriptor open on the file.
  EXPECT_EQ(path_of_descriptor(static_cast<int>(number_of(first))),
            std::filesystem::canonical(data_path("catalog.xml")));
}

TEST_F(OpenFileTest, ClosedFileIdMayBeHandedOutAgain) {
  const double first = open_document(data_path("catalog.xml"));
  EXPECT_EQ(call("XMLcloseFile", {first, 0.0}).code, 0);
  EXPECT_EQ(open_document(data_path("catalog.xml")), first);
}

struct FailureCase {
  const char* what;
  std::string path;
  double result;
  int code;
  std::vector<std::string> history;
};

TEST_F(OpenFileTest, OutcomeTable) {
  const std::string tooLong(512, 'a');
  const std::string longest = "/" + std::string(510, 'b');
  const std::vector<std::string> billionLaughs =
      not_parseable({"billion_laughs.xml:1:7: Maximum entity amplification factor exceeded, see "
                     "xmlCtxtSetMaxAmplification."});
  // The line, then the path as the system took it and the system's reason.
  const auto missing = [](const std::string& path, const std::string& why) {
    return std::vector<std::string>{kMissing, path + ": " + why + "\r"};
  };
  const std::vector<FailureCase> cases = {
      {"missing file", temp_path("missing.xml"), -2, 0,
       missing(temp_path("missing.xml"), kNoSuchFile)},
      {"a directory", tempDir_, -2, 0, missing(tempDir_, kIsAFolder)},
      {"not XML", data_path("not_xml.txt"), -1, 0,
       not_parseable({"not_xml.txt:1:1: Start tag expected, '<' not found"})},
      {"empty file", data_path("empty.xml"), -1, 0,
       not_parseable({"empty.xml:1:1: Document is empty"})},
      {"entity expansion bomb", data_path("billion_laughs.xml"), -1, 0, billionLaughs},
      {"path of 511 bytes", longest, -2, 0, {kMissing}},  // then the system's reason, below
      {"path of 512 bytes", tooLong, -2, STR_TOO_LONG, {}},
      // 511 bytes as given; the host makes it /Volumes/V/ and 509 bytes, which
      // its own buffers would hold, the module's not.
      {"resolved path over 511 bytes", "V:" + std::string(509, 'v'), -2, PATH_TOO_LONG, {}},
  };
  for (const FailureCase& c : cases) {
    xophost::clear_history();
    const CallOutcome outcome = call("XMLopenFile", {c.path});
    EXPECT_EQ(number_of(outcome), c.result) << c.what;
    EXPECT_EQ(outcome.code, c.code) << c.what;
    if (c.history == std::vector<std::string>{kMissing}) {
      // Each system has words of its own for a name that long.
      ASSERT_EQ(history().size(), 2u) << c.what;
      EXPECT_EQ(history()[0], kMissing) << c.what;
      EXPECT_EQ(history()[1].rfind(c.path, 0), 0u) << c.what;
    } else {
      EXPECT_EQ(history(), c.history) << c.what;
    }
  }
}

TEST_F(OpenFileTest, NullFileNameIsRefusedByTheHost) {
  const CallOutcome outcome = call("XMLopenFile", {null_string});
  EXPECT_EQ(number_of(outcome), -2);
  EXPECT_EQ(outcome.code, USING_NULL_STRVAR);
  EXPECT_TRUE(history().empty());
}

// Where the system cannot be made to refuse a read (for root, under Wine),
// SystemRefusalsTest has the same refusal from the file layer.
TEST_F(OpenFileTest, UnreadableFileCountsAsMissing) {
  const std::string path = temp_path("locked.xml");
  write_file(path, "<a/>");
  const UnreadableFile unreadable(path);
  if (unreadable.unavailable()) GTEST_SKIP() << unreadable.unavailable();
  const CallOutcome outcome = call("XMLopenFile", {path});
  EXPECT_EQ(number_of(outcome), -2);
  // Then the system's reason: permissions on POSIX, sharing on Windows.
  ASSERT_EQ(history().size(), 2u);
  EXPECT_EQ(history()[0], kMissing);
  EXPECT_EQ(history()[1].rfind(path + ": ", 0), 0u) << history()[1];
}

TEST_F(OpenFileTest, HostFailuresComeBackAsTheirCodes) {
  struct HostFailure {
    const char* operation;
    int code;
    std::vector<std::string> history;
  };
  const std::vector<HostFailure> failures = {
      {"GetNativePath", PATH_TOO_LONG, {}},
      {"XOPOpenFile", FILE_OPEN_ERROR, {"XMLopenfile: Couldn't open file\r"}},
  };
  UnseenByHost unseen;
  for (const HostFailure& f : failures) {
    if (!unseen.sees(f.operation)) continue;
    xophost::clear_history();
    xophost::fail_call(f.operation, 1, f.code);
    const CallOutcome outcome = call("XMLopenFile", {data_path("catalog.xml")});
    EXPECT_EQ(number_of(outcome), -2) << f.operation;
    EXPECT_EQ(outcome.code, f.code) << f.operation;
    EXPECT_EQ(history(), f.history) << f.operation;
  }
  EXPECT_EQ(call("XMLcloseFile", {-1.0, 0.0}).code, 0) << "nothing half-registered to close";
  if (unseen) GTEST_SKIP() << unseen;
}

TEST_F(OpenFileTest, ColonPathIsConverted) {
  const std::string path = temp_path("doc.xml");
  write_file(path, "<a/>");
  const std::string colon = colon_path_of(path);
  const CallOutcome outcome = call("XMLopenFile", {colon});
  EXPECT_EQ(outcome.code, 0);
  EXPECT_GE(number_of(outcome), 0) << colon;
}

// A document can name other files and URLs as external entities; opening it
// reads none of them, and a document whose content needs one does not open.
class HostileDocumentTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    ASSERT_TRUE(server_.listening());
    url_ = server_.url("x");
  }
  bool connection_attempted() { return server_.connections() > 0; }

  LoopbackServer server_;
  std::string url_;
};

TEST_F(HostileDocumentTest, ExternalEntitiesAreNeverRead) {
  write_file(temp_path("secret.txt"), "TOP-SECRET");
  write_file(temp_path("secret.dtd"), "<!ENTITY leak \"TOP-SECRET\">");
  const std::string secret = location_in_document_of(temp_path("secret.txt"));
  const std::string secretDtd = location_in_document_of(temp_path("secret.dtd"));
  // libxml2 says nothing of a resource the module refuses; the module does.
  // libxml2 counts its columns across the path in the document.
  const auto after_path = [&](size_t columns) {
    return std::to_string(columns + secretDtd.size()) + ": Entity 'leak' not defined";
  };
  const auto refused = [](const std::string& url) {
    return "hostile.xml: External entity \"" + url +
           "\" was not loaded: documents are read without outside files";
  };
  const struct {
    const char* what;
    std::string xml;
    std::vector<std::string> reasons;
  } documents[] = {
      {"general entity, local file",
       "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secret + "\">]><r>&x;</r>",
       {refused(secret)}},
      {"general entity, URL",
       "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + url_ + "\">]><r>&x;</r>",
       {refused(url_)}},
      {"parameter entity, local file",
       "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + secretDtd + "\"> %p;]><r>&leak;</r>",
       {refused(secretDtd), "hostile.xml:1:" + after_path(52)}},
      {"parameter entity, URL",
       "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url_ + "\"> %p;]><r/>",
       {refused(url_)}},
      // The external subset is not loaded, and libxml2 lets an entity it might
      // have declared pass with a hole where its text would be, warning only.
      {"entity of the external subset, in an attribute",
       "<!DOCTYPE r SYSTEM \"" + secretDtd + "\"><r by=\"&leak;\"/>",
       {"hostile.xml:1:" + after_path(36)}},
      {"entity of the external subset, in content",
       "<!DOCTYPE r SYSTEM \"" + secretDtd + "\"><r>&leak;</r>",
       {"hostile.xml:1:" + after_path(32)}},
  };
  for (const auto& [what, xml, reasons] : documents) {
    xophost::clear_history();
    write_file(temp_path("hostile.xml"), xml);
    const CallOutcome outcome = call("XMLopenFile", {temp_path("hostile.xml")});
    EXPECT_EQ(number_of(outcome), -1) << what;
    EXPECT_EQ(history(), not_parseable(reasons)) << what;
  }
  EXPECT_FALSE(connection_attempted());
}

TEST_F(HostileDocumentTest, ExternalSubsetIsNotLoadedAndInternalEntitiesStillWork) {
  write_file(temp_path("doc.xml"),
             "<!DOCTYPE r SYSTEM \"" + url_ + "\" [<!ENTITY who \"world\">]><r>hello &who;</r>");
  const double fileID = open_document(temp_path("doc.xml"));
  EXPECT_FALSE(connection_attempted());
  const std::string saved = temp_path("doc.xml");
  EXPECT_EQ(call("XMLSAVEFILE", {fileID}).code, 0);
  EXPECT_NE(read_file(saved).find("<r>hello world</r>"), std::string::npos) << read_file(saved);
}

}  // namespace
}  // namespace vardex_test
