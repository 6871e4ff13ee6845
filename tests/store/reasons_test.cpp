// Why a call failed: the reasons libxml2 gives reach the history after the
// function's own line, and XMLlastErrors lists those of the most recent call
// that failed in W_xmlerrors.
#include <libxml/globals.h>

#include <filesystem>

#include "host/error_codes.h"
#include "listing/listing_tables.h"

using namespace vardex;

namespace vardex_test {
namespace {

const char kNotParseable[] = "XMLopenfile: XML file was not parseable\r";
const char kErrorsWave[] = "W_xmlerrors";

const char kRunSchema[] = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="run">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="points" type="xs:positiveInteger" maxOccurs="unbounded"/>
        <xs:element name="notes" type="xs:string" minOccurs="0"/>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

class ReasonsTest : public ModuleTest {
 protected:
  std::string write(const std::string& name, const std::string& content) {
    write_file(temp_path(name), content);
    return temp_path(name);
  }

  // XMLlastErrors' answer, checked against the wave it made.
  double last_errors() {
    const CallOutcome outcome = call("XMLlastErrors", {});
    EXPECT_EQ(outcome.code, 0);
    const std::optional<Table> errors = table_of(kErrorsWave);
    EXPECT_TRUE(errors);
    if (errors) {
      EXPECT_EQ(errors->dimensions[1], 5);
      EXPECT_EQ(static_cast<double>(errors->rows.size()), number_of(outcome));
    }
    return number_of(outcome);
  }
};

TEST_F(ReasonsTest, RealFailuresGiveTheirReasonsInTheHistoryAndTheWave) {
  const std::string schema = write("run.xsd", kRunSchema);
  write("including.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:include schemaLocation="common.xsd"/>
</xs:schema>)");
  const double valid = open_xml("<run><points>8</points></run>", "valid.xml");
  const struct {
    const char* what;
    std::string file;      // a document to open, or
    std::string document;  // one to validate against `schemaFile`
    std::string schemaFile;
    int code;
    std::vector<std::string> history;
    std::vector<Row> errors;
  } cases[] = {
      {"file cut short",
       write("cut.xml", "<run>\n  <points>1 2"),
       "",
       "",
       0,
       {kNotParseable, "cut.xml:2:14: Premature end of data in tag points line 2\r"},
       {{"cut.xml", "2", "14", "fatal", "Premature end of data in tag points line 2"}}},
      {"mismatched end tag",
       write("mismatch.xml", "<run>\n  <points>8</point>\n</run>\n"),
       "",
       "",
       0,
       {kNotParseable,
        "mismatch.xml:2:20: Opening and ending tag mismatch: points line 2 and point\r"},
       {{"mismatch.xml", "2", "20", "fatal",
         "Opening and ending tag mismatch: points line 2 and point"}}},
      {"undefined entity",
       write("undefined.xml", "<run>\n  <notes>25 &deg;C</notes>\n</run>\n"),
       "",
       "",
       0,
       {kNotParseable, "undefined.xml:2:18: Entity 'deg' not defined\r"},
       {{"undefined.xml", "2", "18", "fatal", "Entity 'deg' not defined"}}},
      {"element the schema does not allow",
       "",
       "<run>\n  <points>8</points>\n  <operator/>\n</run>",
       schema,
       0,
       {"doc.xml:3: Element 'operator': This element is not expected. Expected is one of ( points, "
        "notes ).\r"},
       {{"doc.xml", "3", "", "error",
         "Element 'operator': This element is not expected. Expected is one of ( points, notes "
         ")."}}},
      {"value of the wrong type",
       "",
       "<run>\n  <points>eight</points>\n</run>",
       schema,
       0,
       {"doc.xml:2: Element 'points': 'eight' is not a valid value of the atomic type "
        "'xs:positiveInteger'.\r"},
       {{"doc.xml", "2", "", "error",
         "Element 'points': 'eight' is not a valid value of the atomic type "
         "'xs:positiveInteger'."}}},
      // The warning that the file did not load is kept, but not printed: the
      // error says it all. libxml2 names no file for it, so it is taken to be
      // about the schema being read.
      {"schema including a missing file",
       "",
       "",
       temp_path("including.xsd"),
       SCHEMA_PARSE_FAILED,
       {"including.xsd:2: Element '{http://www.w3.org/2001/XMLSchema}include': Failed to load the "
        "document '" +
        libxml2_location_of(temp_path("common.xsd")) + "' for inclusion.\r"},
       {{"including.xsd", "", "", "warning",
         "failed to load \"" + libxml2_location_of(temp_path("common.xsd")) +
             "\": No such file or directory"},
        {"including.xsd", "2", "", "error",
         "Element '{http://www.w3.org/2001/XMLSchema}include': Failed to load the document '" +
             libxml2_location_of(temp_path("common.xsd")) + "' for inclusion."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const double fileID = c.document.empty() ? valid : open_xml(c.document);
    xophost::clear_history();
    const CallOutcome outcome = c.file.empty() ? call("XMLschemaValidate", {fileID, c.schemaFile})
                                               : call("XMLopenFile", {c.file});
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(number_of(outcome), c.file.empty() ? 0 : -1);
    EXPECT_EQ(history(), c.history);
    xophost::clear_history();
    EXPECT_EQ(last_errors(), static_cast<double>(c.errors.size()));
    EXPECT_EQ(table_of(kErrorsWave), table(5, c.errors));
    EXPECT_TRUE(history().empty());
  }
}

TEST_F(ReasonsTest, TheKeptReasonsAreThoseOfTheMostRecentFailingCall) {
  const double run = open_xml("<run><points>0</points></run>", "run.xml");
  const std::string schema = write("run.xsd", kRunSchema);
  const Value none = std::string();

  EXPECT_EQ(last_errors(), 0) << "nothing failed yet";
  EXPECT_EQ(table_of(kErrorsWave), table(5, {})) << "an empty wave of five columns";

  ASSERT_EQ(number_of(call("XMLschemaValidate", {run, schema})), 0);
  const Row invalid = {"run.xml", "1", "", "error",
                       "Element 'points': '0' is not a valid value of the atomic type "
                       "'xs:positiveInteger'."};
  // Calls that succeed, and XMLlastErrors itself, leave them.
  ASSERT_EQ(string_of(call("XMLstrFmXPath", {run, std::string("/run"), none, none})), "0");
  ASSERT_GE(number_of(call("XMLopenFile", {temp_path("run.xml")})), 0);
  EXPECT_EQ(last_errors(), 1);
  EXPECT_EQ(last_errors(), 1);
  EXPECT_EQ(table_of(kErrorsWave), table(5, {invalid}));

  // A failure the host is not told of still counts, though the string
  // result cannot say so.
  ASSERT_EQ(call("XMLstrFmXPath", {run, std::string("/run["), none, none}).code, 0);
  EXPECT_EQ(table_of(kErrorsWave), table(5, {invalid})) << "the wave is made only when asked";
  EXPECT_EQ(last_errors(), 1);
  EXPECT_EQ(table_of(kErrorsWave), table(5, {{"", "", "", "error", "Invalid expression"}}));

  // A failure neither libxml2 nor the system gave a reason for leaves none.
  const struct {
    const char* function;
    std::vector<Value> arguments;
  } failures[] = {
      {"XMLelemlist", {run + 100}},
      {"XMLstrFmXPath", {run + 100, std::string("/run"), none, none}},
      {"XMLSAVEFILE", {run + 100}},
      {"XMLsetAttr", {run, std::string("/run"), none, std::string("1a"), none}},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.function);
    ASSERT_EQ(number_of(call("XMLschemaValidate", {run, schema})), 0);
    ASSERT_EQ(last_errors(), 1);
    call(f.function, f.arguments);
    EXPECT_EQ(last_errors(), 0);
    EXPECT_EQ(table_of(kErrorsWave), table(5, {}));
  }
  // A file that cannot be opened leaves the system's reason, about its path.
  call("XMLopenFile", {temp_path("missing.xml")});
  EXPECT_EQ(last_errors(), 1);
  EXPECT_EQ(table_of(kErrorsWave),
            table(5, {{temp_path("missing.xml"), "", "", "error", kNoSuchFile}}));

  // A new experiment starts with none.
  ASSERT_EQ(number_of(call("XMLschemaValidate", {run, schema})), 0);
  module().new_experiment();
  EXPECT_EQ(last_errors(), 0);
}

// The save's read-back prints only the save's own line; what libxml2 said of
// the text is kept, about no file, since the text was never written.
TEST_F(ReasonsTest, ASaveThatWouldNotReadBackKeepsTheReadsReasons) {
  if (kDocumentSavedUnreadably == nullptr)
    GTEST_SKIP() << "no document is known that opens here and saves unreadably";
  const double doc = open_xml(kDocumentSavedUnreadably);
  xophost::clear_history();
  EXPECT_EQ(call("XMLSAVEFILE", {doc}).code, SAVE_FAILED);
  EXPECT_EQ(history(), std::vector<std::string>{
                           "XMLsavefile: The text written for the document would not read back, "
                           "so it was not saved; the file was left as it was\r"});
  EXPECT_EQ(last_errors(), 1);
  EXPECT_EQ(table_of(kErrorsWave),
            table(5, {{"", "1", "1", "fatal", "Start tag expected, '<' not found"}}));
}

// A save the system stops names the file on the function's line, then gives
// its whole path with the step that failed and the system's message, which
// the wave keeps.
TEST_F(ReasonsTest, AFailedSaveSaysWhichFileAndWhy) {
  const std::string left = "; the file was left as it was\r";
  const auto expect_told = [&](const CallOutcome& outcome, const std::string& line,
                               const std::string& file, const std::string& reason) {
    EXPECT_EQ(outcome.code, SAVE_FAILED);
    EXPECT_EQ(history(), (std::vector<std::string>{line, file + ": " + reason + "\r"}));
    xophost::clear_history();
    EXPECT_EQ(last_errors(), 1);
    EXPECT_EQ(table_of(kErrorsWave), table(5, {{file, "", "", "error", reason}}));
  };

  const std::string path = write("a.xml", "<a/>");
  const double a = open_document(path);
  const struct {
    const char* function;
    std::vector<Value> arguments;
    const char* line;
  } stopped[] = {
      {"XMLSAVEFILE", {a}, "XMLsavefile"},
      {"XMLcloseFile", {-1.0, 1.0}, "XMLclosefile"},  // all of them, stopping at this one
  };
  for (const auto& s : stopped) {
    SCOPED_TRACE(s.function);
    xophost::clear_history();
    CallOutcome outcome;
    {
      const SaveBlocker blocked(path);
      ASSERT_TRUE(blocked.in_force());
      outcome = call(s.function, s.arguments);
    }
    expect_told(outcome,
                std::string(s.line) + ": The document could not be saved to " + path + left, path,
                blocked_save_reason(path));
  }

  std::filesystem::create_directory(temp_path("sub"));
  const std::string gone = write("sub/b.xml", "<b/>");
  const double b = open_document(gone);
  std::error_code kept;
  std::filesystem::remove_all(temp_path("sub"), kept);
  if (!kept) {  // Windows keeps the folder of a file held open
    SCOPED_TRACE("folder gone");
    xophost::clear_history();
    expect_told(call("XMLSAVEFILE", {b}),
                "XMLsavefile: The document could not be saved to " + gone + left, gone,
                std::string("could not create the new file beside it: ") + kNoSuchFile);
  }

  if (kDeviceThatRefusesWrites) {
    SCOPED_TRACE("device");
    const std::string device = kDeviceThatRefusesWrites;
    const double written =
        number_of(call("XMLcreateFile", {device, std::string("r"), std::string(), std::string()}));
    xophost::clear_history();
    expect_told(call("XMLSAVEFILE", {written}),
                "XMLsavefile: The document could not be saved to " + device +
                    "; the file may hold part of the new text\r",
                device, "could not write the file: No space left on device");
  }
}

// The history gets ten lines and a count; the wave all of them. The time it
// takes is measured in bench/, not here.
TEST_F(ReasonsTest, TenThousandValidationErrorsGiveTenLinesACountAndEveryRow) {
  const int count = 10000;
  std::string document = "<run>\n";
  for (int i = 0; i < count; ++i) document += "<points>x" + std::to_string(i) + "</points>\n";
  const double run = open_xml(document + "</run>\n", "many.xml");
  const auto reason = [](int i) {
    return "Element 'points': 'x" + std::to_string(i) +
           "' is not a valid value of the atomic type 'xs:positiveInteger'.";
  };
  xophost::clear_history();

  EXPECT_EQ(number_of(call("XMLschemaValidate", {run, write("run.xsd", kRunSchema)})), 0);

  std::vector<std::string> lines;
  for (int i = 0; i < 10; ++i)
    lines.push_back("many.xml:" + std::to_string(i + 2) + ": " + reason(i) + "\r");
  lines.push_back("... and 9990 more\r");
  EXPECT_EQ(history(), lines);
  EXPECT_EQ(last_errors(), count);
  const std::optional<Table> errors = table_of(kErrorsWave);
  EXPECT_EQ(errors->rows.front(), (Row{"many.xml", "2", "", "error", reason(0)}));
  EXPECT_EQ(errors->rows.back(), (Row{"many.xml", "10001", "", "error", reason(count - 1)}));
}

TEST_F(ReasonsTest, AWaveTheHostCannotMakeFailsAndKeepsTheReasons) {
  call("XMLopenFile", {write("cut.xml", "<run>")});
  for (const char* operation :
       {"MDMakeWave", "GetTextWaveData", "WMSetHandleSize", "SetTextWaveData"}) {
    SCOPED_TRACE(operation);
    xophost::fail_call(operation, 1, NOMEM);
    const CallOutcome outcome = call("XMLlastErrors", {});
    xophost::clear_faults();
    EXPECT_EQ(outcome.code, NOMEM);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_EQ(last_errors(), 1);
  }
}

// The handlers are the process's: whatever a call meets, they are back as
// they were when it returns.
TEST_F(ReasonsTest, LibxmlsHandlersAreRestoredOnEveryPath) {
  const auto handlers = [] {
    return std::make_tuple(xmlStructuredError, xmlStructuredErrorContext, xmlGenericError,
                           xmlGenericErrorContext);
  };
  link_module();  // its libxml2 is this program's
  const auto before = handlers();
  const double run = open_xml("<run><points>0</points></run>");
  const std::string schema = write("run.xsd", kRunSchema);
  const std::string cut = write("cut.xml", "<run>");
  call("XMLopenFile", {cut});
  call("XMLschemaValidate", {run, schema});
  call("XMLstrFmXPath", {run, std::string("nosuch()"), std::string(), std::string()});
  xophost::fail_call("XOPOpenFile", 1, FILE_OPEN_ERROR);
  call("XMLopenFile", {temp_path("doc.xml")});
  xophost::fail_call("MDMakeWave", 1, NOMEM);
  call("XMLlastErrors", {});
  EXPECT_EQ(handlers(), before);
}

}  // namespace
}  // namespace vardex_test
