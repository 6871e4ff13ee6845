// The built xophost program, run as a user runs it, with the module the build
// made: the tour, its transcript, the errors a script stops with, the options,
// and a session at a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "json_reader.h"
#include "script_text.h"
#include "support/temporary_folder.h"
#include "support/test_system.h"
#include "xophost/host.h"

namespace vardex_test {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = VARDEX_XOPHOST_PATH;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = make_temporary_folder("vardex-cli"); }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // Runs the program in the test's folder with `arguments` and `input` on
  // standard input.
  ProgramRun run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return run_program(dir_, kProgram, arguments, input);
  }

  fs::path dir_;
};

xophost::Resources module_resources() {
  return xophost::read_resources(xophost::resource_path_for(VARDEX_MODULE_PATH));
}

std::string error_text(int code) { return module_resources().errors.at(code).text; }

using json::Value;
using Type = Value::Type;

// A number argument or result: a JSON number, or NaN and the infinities as strings.
bool is_number(const Value& v) {
  return v.type == Type::number ||
         (v.type == Type::string && (v.text == "NaN" || v.text == "Inf" || v.text == "-Inf"));
}
bool fits(const Value& v, xophost::Kind kind) {
  return kind == xophost::Kind::number ? is_number(v)
                                       : v.type == Type::string || v.type == Type::null;
}

// Checks one transcript line against the documented form and returns the
// name of the function it records, or "" for a message.
std::string check_transcript_line(const std::string& line, const xophost::Resources& resources) {
  SCOPED_TRACE(line);
  const Value record = json::parse(line);
  EXPECT_EQ(record.type, Type::object);
  EXPECT_EQ(record["line"].type, Type::number);
  if (record.keys() == std::vector<std::string>{"line", "message", "answer"}) {
    EXPECT_EQ(record["message"].type, Type::number);
    EXPECT_EQ(record["answer"].type, Type::number);
    return "";
  }
  EXPECT_EQ(record.keys(), (std::vector<std::string>{"line", "call", "args", "result", "code",
                                                     "history", "waves"}));
  const xophost::FunctionInfo* function = resources.find(record["call"].text);
  if (!function) {
    ADD_FAILURE() << "no function " << record["call"].text;
    return "";
  }
  const Value& args = record["args"];
  EXPECT_EQ(args.items.size(), function->parameters.size());
  for (size_t i = 0; i < args.items.size() && i < function->parameters.size(); ++i)
    EXPECT_TRUE(fits(args.items[i], function->parameters[i])) << "argument " << i + 1;
  EXPECT_TRUE(fits(record["result"], function->result));
  EXPECT_EQ(record["code"].type, Type::number);
  for (const Value& entry : record["history"].items) EXPECT_EQ(entry.type, Type::string);
  for (const Value& wave : record["waves"].items) {
    EXPECT_EQ(wave.keys(), (std::vector<std::string>{"name", "dims", "cells"}));
    const Value& dims = wave["dims"];
    EXPECT_GE(dims.items.size(), 1u);
    EXPECT_LE(dims.items.size(), 4u);
    double points = 1;
    for (const Value& size : dims.items) points *= size.number;
    if (dims.items.size() > 1) {
      EXPECT_NE(dims.items.back().number, 0) << "trailing zero size";
    }
    EXPECT_EQ(wave["cells"].items.size(), static_cast<size_t>(points));
  }
  return function->name;
}

TEST_F(ProgramTest, TourRunsAndItsTranscriptHasTheDocumentedForm) {
  for (const auto& entry : fs::directory_iterator(VARDEX_SOURCE_DIR "/examples"))
    if (entry.path().filename().string().rfind("tour_", 0) != 0)  // not what a run left
      fs::copy(entry.path(), dir_ / entry.path().filename());
  const ProgramRun r = run({"--transcript", "transcript.jsonl", "tour.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // libxml2's reasons reach the history, never standard error.
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("uvvis_run.xml is open as file ID "), std::string::npos) << r.out;
  // The reason names the file in the program's folder, in the system's words.
  EXPECT_NE(r.out.find("XMLopenfile: File(path) to open doesn't exist, or file can't be opened\n"
                       "no-such-run.xml (relative to the current folder, so "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("): " + std::string(kNoSuchFile) + "\nOpening a missing file gives -2\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  // The sample run passes its schema; edited, or in its saturated copy, it
  // does not, and the history says why.
  EXPECT_NE(r.out.find("uvvis_run.xml against uvvis_run.xsd gives 1\n"
                       "uvvis_run.xml:20: Element '{urn:vardex:example:spectroscopy}spectrum', "
                       "attribute 'points': 'eight' is not a valid value of the atomic type "
                       "'xs:positiveInteger'.\n"
                       "After an unsaved edit it gives 0\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("uvvis_run_saturated.xml:19: Element "
                       "'{urn:vardex:example:spectroscopy}absorbance': 'OVER' is not a valid value "
                       "of the atomic type 'xs:double'.\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("uvvis_run_saturated.xml against uvvis_run.xsd gives 0\n"
                       "XMLlastErrors finds 2 reasons\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("Vardex: Failure with XPath expression\nInvalid expression\n"),
            std::string::npos);
  // Values of expressions, and NaN with nothing in the history.
  EXPECT_NE(r.out.find("Spectra: 2 of 16 points in all\nInstrument serial A11-5047\n"
                       "The notes as a number: NaN\n"),
            std::string::npos);
  // Numbers into a wave, summed; tokens that are no numbers counted once.
  EXPECT_NE(r.out.find("The sample spectrum's 8 absorbances sum to 3.294\n"), std::string::npos);
  EXPECT_NE(r.out.find("XMLnumWaveFmXPath: 4 of 16 tokens are not numbers (NaN in W_xmlnumbers)\n"
                       "The saturated run holds 16 absorbances\n"
                       "XMLlastErrors now gives: 1 reason\n"),
            std::string::npos)
      << r.out;

  const xophost::Resources resources = module_resources();
  std::istringstream transcript(read_text(dir_ / "transcript.jsonl"));
  std::set<std::string> called;
  std::string line, last;
  while (std::getline(transcript, line)) {
    called.insert(check_transcript_line(line, resources));
    last = line;
  }
  EXPECT_EQ(json::parse(last)["message"].number, 12) << "the unload message comes last";
  EXPECT_TRUE(called.count("")) << "NewExperiment's message";

  // The tour shows every function the module has built so far.
  xophost::reset();
  const auto module = xophost::Module::load(VARDEX_MODULE_PATH);
  for (const xophost::FunctionInfo& function : module->resources().functions) {
    if (module->function_address(function.index)) {
      EXPECT_TRUE(called.count(function.name)) << function.name << " is built but not in the tour";
    }
  }
}

// help lists what the module's resources say of each function, which the
// build writes from the function table, beside the language's own.
TEST_F(ProgramTest, HelpListsEveryFunctionFromTheModulesResources) {
  const ProgramRun all = run({"-"}, "help");
  ASSERT_EQ(all.status, 0) << all.err;
  const xophost::Resources resources = module_resources();
  for (const xophost::FunctionInfo& function : resources.functions) {
    SCOPED_TRACE(function.name);
    EXPECT_EQ(function.parameterNames.size(), function.parameters.size());
    EXPECT_FALSE(function.summary.empty());
    EXPECT_NE(all.out.find(" " + function.name + "("), std::string::npos);
    EXPECT_NE(all.out.find("\n      " + function.summary + "\n"), std::string::npos);
  }
  EXPECT_NE(all.out.find("xophost's own functions, which Igor does not have:\n"
                         "  String ListFiles(String folder, String extension)\n"),
            std::string::npos)
      << all.out;
  const ProgramRun one = run({"-"}, "help xmlstrfmxpath\nhelp StringFromList");
  EXPECT_EQ(one.out,
            "  String XMLstrFmXPath(Variable fileID, String xPath, String namespaces, "
            "String options)\n"
            "      " +
                resources.find("XMLstrFmXPath")->summary +
                "\n"
                "  String StringFromList(Variable index, String listStr [, String listSepStr])\n"
                "      item index (from 0) of a list, or \"\" beyond its end\n");
  EXPECT_EQ(run({"-"}, "help XMLopenFlie").err,
            "<stdin>:1:1: error: help knows no 'XMLopenFlie': did you mean XMLopenFile?\n");
}

// The tasks a user tried, as scripts in examples/: each runs to its end,
// and what it prints shows it did its job. Under Wine the same scripts run
// from the examples folder (tests/CMakeLists.txt).
TEST_F(ProgramTest, TaskScriptsRun) {
  fs::copy(VARDEX_SOURCE_DIR "/examples", dir_, fs::copy_options::recursive);
  const struct {
    const char* script;
    const char* shows;
  } tasks[] = {
      {"task_read_export.txt",
       "Peak absorbance 0.801 at 530 nm\nMean absorbance 0.41175 over 8 points\n"
       "3 points reach an absorbance of 0.5\n"},
      {"task_metadata_from_files.txt",
       "3 exports in runs: run_0318.xml;run_0319.xml;run_0320.xml;\n"
       "run_0318.xml: R-2024-0318 by Jonas Berg on 2024-03-18T10:05:00 with 1 spectra\n"
       "run_0319.xml: R-2024-0319 by \xC3\x85sa Lindqvist on 2024-03-19T14:30:00 with 2 spectra\n"
       "XMLopenfile: XML file was not parseable\n"},
      {"task_metadata_from_files.txt",
       "run_0320.xml is skipped: it does not parse\n2 of 3 exports read\n"},
      {"task_write_settings.txt",
       "<settings written=\"by xophost\">\n  <setting name=\"laser\">532</setting>\n"
       "  <setting name=\"power\">12.5</setting>\n"},
      {"task_write_settings.txt", "The power reads back as 12.5 mW\n"},
      {"task_edit_in_place.txt",
       "The slit was 1.0 nm\nSaving gives 0\nThe slit is now 2.0 nm; corrected: slit width\n"
       "Its spectra are still there: 2\n"},
      {"task_validate_schema.txt", "uvvis_run.xml is valid\n"},
      {"task_validate_schema.txt",
       "uvvis_run_saturated.xml is not valid, for 2 reasons:\n"
       "  line 19: Element '{urn:vardex:example:spectroscopy}absorbance': 'OVER' is not a valid "
       "value of the atomic type 'xs:double'.\n"},
      {"task_validate_schema.txt", "runs/run_0318.xml is valid\n"},
  };
  for (const auto& task : tasks) {
    SCOPED_TRACE(task.script);
    const ProgramRun r = run({task.script});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(task.shows), std::string::npos) << r.out;
  }
  // The edit was made on a copy.
  EXPECT_EQ(read_text(dir_ / "uvvis_run.xml"),
            read_text(fs::path(VARDEX_SOURCE_DIR) / "examples" / "uvvis_run.xml"));
}

TEST_F(ProgramTest, ScriptsStopAtTheirFirstErrorWithStatusOne) {
  const std::string tooDeep =
      ": error: expression nested more than 256 levels deep (parentheses, "
      "signs and calls)";
  struct Case {
    std::string script;
    std::string out;
    std::string err;
  };
  std::vector<Case> cases = {
      {"Print 1\nPrint (1", "", "s.txt:2:9: error: expected ')', found the end of the line"},
      {"XMLnothing(1)", "",
       "s.txt:1:1: error: unknown function 'XMLnothing'; help lists the functions"},
      {"Variable id = XMLopenFile(3)", "",
       "s.txt:1:27: error: XMLopenFile: parameter 1 must be a string, not a number"},
      {"XMLcloseFile(1)", "",
       "s.txt:1:1: error: XMLcloseFile takes 2 parameters (number, number), not 1"},
      {"Print XMLlastErrors(1)", "", "s.txt:1:7: error: XMLlastErrors takes no parameters, not 1"},
      {"Print 1\nXMLSAVEFILE(12345)\nPrint 2", "1\nXMLsavefile: fileID doesn't exist\n",
       "s.txt:2: error: XMLSAVEFILE failed with code 10010: " + error_text(10010)},
      {"Variable f = XMLcreateFile(\"new.xml\", \"1st\", \"\", \"\")", "",
       "s.txt:1: error: XMLcreateFile failed with code 10013: " + error_text(10013)},
      // Nesting too deep is found before the first line runs.
      {"Print 1\nPrint " + repeated("(", 30000) + "1" + repeated(")", 30000), "",
       "s.txt:2:263" + tooDeep},
      {"Print 1\nPrint " + repeated("-", 30000) + "1", "", "s.txt:2:263" + tooDeep},
      {"Print 1\nPrint " + repeated("XMLcloseFile(", 30000) + "-1, 0" + repeated(", 0)", 30000), "",
       "s.txt:2:" + std::to_string(7 + 256 * 13) + tooDeep},
  };
  // A colon path above its volume is a path that cannot be opened, where
  // colon paths have volumes to climb above.
  if (kColonPathAboveItsVolume)
    cases.push_back({std::string("Variable f = XMLopenFile(\"") + kColonPathAboveItsVolume + "\")",
                     "",
                     "s.txt:1: error: XMLopenFile failed with code 606: " +
                         std::string(xophost::host_error_text(FILE_OPEN_ERROR))});
  for (const auto& c : cases) {
    write("s.txt", c.script);
    const ProgramRun r = run({"s.txt"});
    const std::string shown = c.script.substr(0, 60);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_EQ(r.out, c.out) << shown;
    EXPECT_EQ(r.err, c.err + "\n") << shown;
  }
}

TEST_F(ProgramTest, ScriptsWithAByteOrderMarkAndLongFlatExpressionsRun) {
  const std::string mark = "\xEF\xBB\xBF";
  write("marked.txt", mark + "Print 1\r\nPrint 2\r\n");
  ProgramRun r = run({"marked.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n2\n");
  r = run({"-"}, mark + "Print 1 @ 2");
  EXPECT_EQ(r.err, "<stdin>:1:9: error: unexpected character '@'\n");

  r = run({"-"}, "Print 1" + repeated("+1", 30000));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "30001\n");
}

TEST_F(ProgramTest, OptionsAndStandardInput) {
  EXPECT_EQ(run({"-"}, "Print \"piped\", 1").out, "piped 1\n");
  EXPECT_EQ(run({}, "Print 2").out, "2\n");  // no terminal on standard input: a script

  ProgramRun r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(
      r.out.rfind("usage: xophost [--xop PATH] [--transcript FILE] [--version] [SCRIPT | -]", 0),
      0u);

  // The release of libxml2 the module is built with, as the build names it.
  r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("xophost ") + VARDEX_VERSION + ", Vardex built with libxml2 " +
                       VARDEX_LIBXML2_RELEASE + "\n");

  for (const std::vector<std::string>& usage :
       std::vector<std::vector<std::string>>{{"--bogus"}, {"a.txt", "b.txt"}, {"--xop"}}) {
    r = run(usage);
    EXPECT_EQ(r.status, 2) << usage[0];
    EXPECT_NE(r.err.find("usage: xophost"), std::string::npos) << usage[0];
  }

  r = run({"missing.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "xophost: cannot read missing.txt: No such file or directory\n");

  r = run({"--xop", "./nothing.xop", "-"}, "Print 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("xophost: cannot load the module ./nothing.xop: ", 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");

  r = run({"--transcript", "no-such-dir/t.jsonl", "-"}, "Print 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("xophost: cannot write the transcript no-such-dir/t.jsonl", 0), 0u)
      << r.err;

  // A value joined by '=', and '--' before a script whose name begins with '-'.
  r = run({"--xop=./nothing.xop", "-"}, "Print 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("xophost: cannot load the module ./nothing.xop: ", 0), 0u) << r.err;
  write("-dash.txt", "Print \"dashed\"\nXMLopenFile(\"\")");
  // The module's path in full, with its drive on Windows: the program runs in another folder.
  const std::string module = fs::absolute(VARDEX_MODULE_PATH).u8string();
  r = run({"--xop=" + module, "--transcript=t.jsonl", "--", "-dash.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The system's reason, after the line, is in the system's words.
  EXPECT_EQ(r.out.rfind("dashed\nXMLopenfile: File(path) to open doesn't exist, or file can't be "
                        "opened\n(no file name): ",
                        0),
            0u)
      << r.out;
  EXPECT_NE(read_text(dir_ / "t.jsonl").find("\"call\": \"XMLopenFile\""), std::string::npos);
  r = run({"-dash.txt"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("xophost: unknown option -d\n", 0), 0u) << r.err;
}

}  // namespace
}  // namespace vardex_test
