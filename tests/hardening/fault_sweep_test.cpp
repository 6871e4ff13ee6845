// The fault sweep: every external function, run once cleanly to learn how
// often it calls each host operation that can fail, then once for each of
// those calls with exactly that call failing. After every run: the code is the
// one the host operation failed with (or one the function's own rules allow),
// `result` says failure, no argument Handle is left, the registry and the
// document are as the function's table says, and no file on disk is damaged.
// Nothing any call does, failing or not, is written to standard error.
#include <libxml/parser.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "host/error_codes.h"
#include "support/failing_files.h"
#include "support/failing_host_operations.h"
#include "support/module_test.h"
#include "support/test_system.h"

namespace vardex_test {
namespace {

const char kCatalog[] =
    "<?xml version=\"1.0\"?>\n<?style href=\"a.css\"?>\n"
    "<catalog xmlns:bk=\"urn:example:books\"><!-- c -->"
    "<book id=\"1\"><title>One</title></book>"
    "<book id=\"2\" bk:lang=\"en\"><title>Two <bk:em>2</bk:em> more</title></book>"
    "<bk:note>n</bk:note></catalog>\n";
const char kOther[] = "<other a=\"1\">1 2 3</other>\n";  // which the schema does not allow
const char kBroken[] = "<catalog><book></catalog>\n";
const char kSchema[] =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
    "<xs:element name=\"catalog\"><xs:complexType><xs:sequence>"
    "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
    "</xs:sequence></xs:complexType></xs:element></xs:schema>";

// What is open before the call, and the paths a row's arguments may use.
struct Opened {
  double catalog = -1;  // catalog.xml, always open
  double other = -1;    // other.xml, open for the rows that close all
  std::string folder;
  std::string path(const std::string& name) const { return folder + "/" + name; }
  // The same file as this system's Igor names it with colons.
  std::string colon_path(const std::string& name) const { return colon_path_of(path(name)); }
};

// What a successful call does to the registry and to the documents.
enum class Effect {
  reads,           // changes neither the registry nor any document
  edits,           // changes the catalog document, nothing else
  opens,           // adds one record
  closes_catalog,  // removes the catalog's record
  closes_all,      // empties the registry
};

struct Row {
  const char* name;  // the test's name
  const char* function;
  std::function<std::vector<Value>(const Opened&)> arguments;
  Effect effect;
  double failure;  // `result` after a failure (not checked for a string result)
  bool secondDocument = false;
  // Whether a failure may leave files written: close-with-saving saves the
  // documents before the one that fails.
  bool mayWriteOnFailure = false;
  // Whether the registry may lose records on failure, and which.
  std::function<bool(const std::set<double>& before, const std::set<double>& after, const Opened&,
                     int code)>
      registryAfterFailure;
  // An operation whose failure the call survives without a code: XMLSAVEFILE
  // takes the holding stream again after the save, which stands even when
  // that fails (the file ID is held for the document all the same).
  const char* survived = nullptr;
};

std::string sweep_name(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// A failed close of one document with saving keeps its record; without saving
// the record goes whatever the close returned.
bool catalog_kept(const std::set<double>& before, const std::set<double>& after, const Opened&,
                  int) {
  return after == before;
}
bool catalog_gone(const std::set<double>& before, const std::set<double>& after, const Opened& s,
                  int) {
  std::set<double> expected = before;
  expected.erase(s.catalog);
  return after == expected;
}
// Close all with saving stops at the failing document: the ones before it are
// gone, it and the ones after it stay.
bool walk_stopped(const std::set<double>& before, const std::set<double>& after, const Opened&,
                  int) {
  if (after.empty() || !std::includes(before.begin(), before.end(), after.begin(), after.end()))
    return false;
  const double first = *after.begin();
  for (const double id : before)
    if ((id < first) == (after.count(id) == 1)) return false;
  return true;
}
bool all_gone(const std::set<double>&, const std::set<double>& after, const Opened&, int) {
  return after.empty();
}

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"ElemList", "XMLelemlist", [](const Opened& s) { return std::vector<Value>{s.catalog}; },
       Effect::reads, -1, false, false, nullptr},
      {"StrFromXPath", "XMLstrFmXPath",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//title"), std::string(""),
                                   std::string("")};
       },
       Effect::reads, 0, false, false, nullptr},
      {"NumFromXPath", "XMLnumFmXPath",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//book[2]/@id"), std::string("")};
       },
       Effect::reads, std::numeric_limits<double>::quiet_NaN(), false, false, nullptr},
      {"StrValFromXPath", "XMLstrValFmXPath",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//title"), std::string("")};
       },
       Effect::reads, 0, false, false, nullptr},
      {"WaveFromXPath", "XMLWaveFmXPath",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//book/@id | //title"), std::string(""),
                                   std::string(" ")};
       },
       Effect::reads, -1, false, false, nullptr},
      // Tokens of one node and of many, one of them no number.
      {"NumWaveFromXPath", "XMLnumWaveFmXPath",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//book/@id | //title"), std::string(""),
                                   std::string(" ")};
       },
       Effect::reads, -1, false, false, nullptr},
      {"StreamWaveFromXPath", "XMLstreamWaveFmXPath",
       [](const Opened& s) {
         return std::vector<Value>{s.path("catalog.xml"), std::string("//book/@id | //title"),
                                   std::string(""), std::string(" ")};
       },
       Effect::reads, -1, false, false, nullptr},
      {"StreamNumWave", "XMLstreamNumWave",
       [](const Opened& s) {
         return std::vector<Value>{s.path("catalog.xml"), std::string("//book/@id | //title"),
                                   std::string(""), std::string(" ")};
       },
       Effect::reads, -1, false, false, nullptr},
      {"StreamElemList", "XMLstreamElemlist",
       [](const Opened& s) { return std::vector<Value>{s.colon_path("catalog.xml")}; },
       Effect::reads, -1, false, false, nullptr},
      {"SetNodeStr", "XMLsetNodeStr",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//title"), std::string(""),
                                   std::string("New")};
       },
       Effect::edits, -1, false, false, nullptr},
      {"ListAttr", "XMLlistAttr",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//book"), std::string("")};
       },
       Effect::reads, -1, false, false, nullptr},
      {"SetAttr", "XMLsetAttr",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//book"), std::string(""),
                                   std::string("k"), std::string("v")};
       },
       Effect::edits, -1, false, false, nullptr},
      {"OpenFile", "XMLopenFile",
       [](const Opened& s) { return std::vector<Value>{s.path("catalog.xml")}; }, Effect::opens, -2,
       false, false, nullptr},
      {"OpenFileByColonPath", "XMLopenFile",
       [](const Opened& s) { return std::vector<Value>{s.colon_path("catalog.xml")}; },
       Effect::opens, -2, false, false, nullptr},
      {"OpenStr", "XMLopenStr", [](const Opened&) { return std::vector<Value>{kCatalog}; },
       Effect::opens, -1, false, false, nullptr},
      {"DocStr", "XMLdocStr", [](const Opened& s) { return std::vector<Value>{s.catalog}; },
       Effect::reads, 0, false, false, nullptr},
      {"SaveCopy", "XMLsaveCopy",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, s.path("new.xml")};
       },
       Effect::reads, -1, false, false, nullptr},
      {"SaveCopyByColonPath", "XMLsaveCopy",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, s.colon_path("new.xml")};
       },
       Effect::reads, -1, false, false, nullptr},
      {"CloseWithoutSaving", "XMLcloseFile",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, 0.0};
       },
       Effect::closes_catalog, -1, false, false, catalog_gone},
      {"CloseWithSaving", "XMLcloseFile",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, 1.0};
       },
       Effect::closes_catalog, -1, false, false, catalog_kept},
      {"CloseAllWithoutSaving", "XMLcloseFile",
       [](const Opened&) {
         return std::vector<Value>{-1.0, 0.0};
       },
       Effect::closes_all, -1, true, false, all_gone},
      {"CloseAllWithSaving", "XMLcloseFile",
       [](const Opened&) {
         return std::vector<Value>{-1.0, 1.0};
       },
       Effect::closes_all, -1, true, true, walk_stopped},
      {"SaveFile", "XMLSAVEFILE", [](const Opened& s) { return std::vector<Value>{s.catalog}; },
       Effect::reads, -1, false, false, nullptr, "XOPOpenFile"},
      {"CreateFile", "XMLcreateFile",
       [](const Opened& s) {
         return std::vector<Value>{s.path("new.xml"), std::string("r"), std::string("urn:x"),
                                   std::string("p")};
       },
       Effect::opens, -1, false, false, nullptr},
      {"CreateFileByColonPath", "XMLcreateFile",
       [](const Opened& s) {
         return std::vector<Value>{s.colon_path("new.xml"), std::string("r"), std::string(""),
                                   std::string("")};
       },
       Effect::opens, -1, false, false, nullptr},
      {"AddNode", "XMLaddNode",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog,        std::string("//book"), std::string(""),
                                   std::string("n"), std::string("c"),      1.0};
       },
       Effect::edits, -1, false, false, nullptr},
      {"DelNode", "XMLdelNode",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//title"), std::string("")};
       },
       Effect::edits, -1, false, false, nullptr},
      {"ListXPath", "XMLlistXPath",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//* | //@* | //namespace::*"),
                                   std::string("x=urn:example:books")};
       },
       Effect::reads, -1, false, false, nullptr},
      {"DocDump", "XMLdocDump", [](const Opened& s) { return std::vector<Value>{s.catalog}; },
       Effect::reads, -1, false, false, nullptr},
      {"SchemaValidate", "XMLschemaValidate",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, s.path("catalog.xsd")};
       },
       Effect::reads, 0, false, false, nullptr},
      {"SchemaValidateByColonPath", "XMLschemaValidate",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, s.colon_path("catalog.xsd")};
       },
       Effect::reads, 0, false, false, nullptr},
      // Each copy's path is resolved as the schema's is, by the host.
      {"SchemaValidateWith", "XMLschemaValidateWith",
       [](const Opened& s) {
         return std::vector<Value>{
             s.catalog, s.path("catalog.xsd"),
             "http://example.invalid/a.xsd=catalog.xsd urn:u=" + s.colon_path("catalog.xsd")};
       },
       Effect::reads, 0, false, false, nullptr},
      {"Namespaces", "XMLnamespaces", [](const Opened& s) { return std::vector<Value>{s.catalog}; },
       Effect::reads, 0, false, false, nullptr},
      // Failures that print libxml2's reasons, and the function that lists them.
      {"OpenFileNotParseable", "XMLopenFile",
       [](const Opened& s) { return std::vector<Value>{s.path("broken.xml")}; }, Effect::reads, -2,
       false, false, nullptr},
      {"OpenStrNotParseable", "XMLopenStr",
       [](const Opened&) { return std::vector<Value>{kBroken}; }, Effect::reads, -1, false, false,
       nullptr},
      {"SchemaValidateInvalid", "XMLschemaValidate",
       [](const Opened& s) {
         return std::vector<Value>{s.other, s.path("catalog.xsd")};
       },
       Effect::reads, 0, true, false, nullptr},
      {"StrFromXPathNotCompiling", "XMLstrFmXPath",
       [](const Opened& s) {
         return std::vector<Value>{s.catalog, std::string("//["), std::string(""), std::string("")};
       },
       Effect::reads, 0, false, false, nullptr},
      {"LastErrors", "XMLlastErrors", [](const Opened&) { return std::vector<Value>{}; },
       Effect::reads, -1, false, false, nullptr},
  };
  return table;
}

using Files = std::map<std::string, std::string>;

struct FaultKind;

class FaultSweepTest : public ModuleTest, public ::testing::WithParamInterface<Row> {
 protected:
  // A fresh host and registry, the fixture files laid out again, the
  // documents of the row opened.
  Opened prepare(const Row& row) {
    module().new_experiment();
    xophost::reset();
    for (const auto& entry : std::filesystem::directory_iterator(tempDir_))
      std::filesystem::remove_all(entry.path());
    write_file(temp_path("catalog.xml"), kCatalog);
    write_file(temp_path("other.xml"), kOther);
    write_file(temp_path("catalog.xsd"), kSchema);
    write_file(temp_path("broken.xml"), kBroken);
    Opened setup;
    setup.folder = tempDir_;
    setup.catalog = open_document(temp_path("catalog.xml"));
    if (row.secondDocument) setup.other = open_document(temp_path("other.xml"));
    xophost::clear_history();
    return setup;
  }

  Files files() const {
    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(tempDir_))
      found[entry.path().filename().string()] = read_file(entry.path().string());
    return found;
  }

  // The document as XMLdocDump prints it; nullopt when it is not open.
  std::optional<std::string> serialised(double fileID) {
    xophost::clear_history();
    const CallOutcome outcome = module().call("XMLdocDump", {fileID});
    if (number_of(outcome) != 0) return std::nullopt;
    std::string text;
    for (const std::string& piece : history()) text += piece;
    xophost::clear_history();
    return text;
  }

  // The file IDs that name an open document.
  std::set<double> registry() {
    std::set<double> open;
    for (int id = 0; id < 64; ++id)
      if (serialised(id)) open.insert(id);
    return open;
  }

  // Runs `row` once cleanly, then once for each call of each operation of
  // `faults` that the clean run made, with that call failing, and checks
  // what every failure must keep.
  void sweep(const Row& row, const FaultKind& faults);
};

// While alive, what is written to standard error goes to a file instead.
class StandardErrorCapture {
 public:
  StandardErrorCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~StandardErrorCapture() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::fclose(file_);
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  std::string text() const {
    std::fflush(stderr);
    std::string written;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) written += static_cast<char>(c);
    return written;
  }

 private:
  std::FILE* file_;
  int saved_;
};

bool parses(const std::string& text) {
  xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "file.xml", nullptr,
                              XML_PARSE_NONET);
  xmlFreeDoc(doc);
  return doc != nullptr;
}

// One kind of fault the sweep arms: its operations, how often each was
// called, how one call of one is made to fail and the faults cleared, and
// whether the code a call gave is one that failure may give (`last` says
// whether the failed call was the operation's last in the clean run).
struct FaultKind {
  const char* what;
  std::vector<std::pair<std::string, std::string>> operations;  // name, and what it fails with
  std::function<long(const std::string& operation)> call_count;
  std::function<void(const std::string& operation, long nth, const std::string& with)> fail;
  std::function<void()> clear;
  std::function<bool(const Row& row, const std::string& operation, bool last, int code)> allowed;
};

void FaultSweepTest::sweep(const Row& row, const FaultKind& faults) {
  const StandardErrorCapture standardError;

  // The clean run: it must succeed, and says how often each operation is called.
  Opened setup = prepare(row);
  std::map<std::string, long> calls;
  for (const auto& [operation, with] : faults.operations)
    calls[operation] = faults.call_count(operation);
  const CallOutcome clean = call(row.function, row.arguments(setup));
  ASSERT_EQ(clean.code, 0) << row.name << " fails without any fault";
  for (auto& [operation, count] : calls) count = faults.call_count(operation) - count;

  int combinations = 0;
  for (const auto& [operation, with] : faults.operations) {
    for (int nth = 1; nth <= calls.at(operation); ++nth) {
      SCOPED_TRACE(std::string(row.name) + ": call " + std::to_string(nth) + " of " +
                   std::to_string(calls.at(operation)) + " of " + operation + " fails with " +
                   with);
      ++combinations;
      setup = prepare(row);
      const Files filesBefore = files();
      const std::optional<std::string> documentBefore = serialised(setup.catalog);
      const std::set<double> registryBefore = registry();

      faults.fail(operation, nth, with);
      const CallOutcome outcome = call(row.function, row.arguments(setup));  // checks the Handles
      faults.clear();

      EXPECT_TRUE(faults.allowed(row, operation, nth == calls.at(operation), outcome.code))
          << "code " << outcome.code;
      const bool failed = outcome.code != 0;
      if (failed && std::holds_alternative<double>(outcome.result)) {
        const double result = number_of(outcome);
        const bool bothNaN = std::isnan(result) && std::isnan(row.failure);
        EXPECT_TRUE(result == row.failure || bothNaN) << result;
      }

      // Files: nothing left over beside them, and each one either as it was
      // or a whole document that parses.
      const Files filesAfter = files();
      for (const auto& [name, content] : filesAfter) {
        const auto was = filesBefore.find(name);
        if (was != filesBefore.end() && was->second == content) continue;
        const bool mayChange = !failed || row.mayWriteOnFailure;
        EXPECT_TRUE(mayChange && (was != filesBefore.end() || name == "new.xml"))
            << name << " was written or made by a call that failed";
        if (!content.empty()) {
          EXPECT_TRUE(parses(content)) << name << " is damaged";
        }
      }
      for (const auto& [name, content] : filesBefore)
        EXPECT_EQ(filesAfter.count(name), 1u) << name << " is gone";

      if (!failed) continue;
      const std::set<double> registryAfter = registry();
      if (row.registryAfterFailure) {
        EXPECT_TRUE(row.registryAfterFailure(registryBefore, registryAfter, setup, outcome.code))
            << "the registry is not as the table says";
      } else {
        EXPECT_EQ(registryAfter, registryBefore) << "a failed call changed the registry";
      }
      if (registryAfter.count(setup.catalog)) {
        EXPECT_EQ(serialised(setup.catalog), documentBefore)
            << "a failed call changed the document";
      }
    }
  }
  EXPECT_EQ(standardError.text(), "") << "written to standard error";
  std::printf("[  SWEPT   ] %s: %d %s combinations\n", row.name, combinations, faults.what);
}

TEST_P(FaultSweepTest, EveryFailingHostCallIsReportedAndHarmsNothing) {
  std::vector<std::pair<std::string, std::string>> operations;
  for (const auto& [operation, code] : kFailingHostOperations)
    operations.emplace_back(operation, std::to_string(code));
  sweep(GetParam(), {"host fault", operations,
                     [](const std::string& operation) { return xophost::call_count(operation); },
                     [](const std::string& operation, long nth, const std::string& code) {
                       xophost::fail_call(operation, nth, std::stoi(code));
                     },
                     [] { xophost::clear_faults(); },
                     [](const Row& row, const std::string& operation, bool last, int code) {
                       // Close all without saving reports the last close alone, so an
                       // earlier failing close leaves no trace in the code.
                       const bool earlierCloseForgotten =
                           row.effect == Effect::closes_all && !row.mayWriteOnFailure && !last;
                       const bool survived = row.survived != nullptr && operation == row.survived;
                       int failedWith = 0;
                       for (const auto& [failing, with] : kFailingHostOperations)
                         if (failing == operation) failedWith = with;
                       return code == (survived ? 0 : failedWith) ||
                              (earlierCloseForgotten && code == 0);
                     }});
}

// The same sweep for the module's own calls of the system, in the module
// linked into this program, whose file layer can be made to fail. A refused
// system call is the module's to handle: a save fails with its own code, a
// file that cannot be opened counts as missing (a schema with the host's
// code for that), one that cannot be read to its end does not parse (a
// schema with the module's code for that), a document read from a string
// that no file ID can be held for is not made, and anything else goes on (a
// new file that cannot keep what the former one had is written in place).
TEST_P(FaultSweepTest, EverySystemRefusalIsReportedAndHarmsNothing) {
  link_module();
  FailingFiles files;
  sweep(GetParam(), {"system refusal", kFailingFileOperations,
                     [&](const std::string& operation) { return files.call_count(operation); },
                     [&](const std::string& operation, long nth, const std::string& why) {
                       files.fail_call(operation, nth, why);
                     },
                     [&] { files.clear_faults(); },
                     [](const Row&, const std::string&, bool, int code) {
                       return code == 0 || code == vardex::SAVE_FAILED || code == FILE_NOT_FOUND ||
                              code == vardex::SCHEMA_NOT_PARSEABLE ||
                              code == vardex::DOC_CREATE_FAILED;
                     }});
}

INSTANTIATE_TEST_SUITE_P(AllFunctions, FaultSweepTest, ::testing::ValuesIn(rows()), sweep_name);

}  // namespace
}  // namespace vardex_test
