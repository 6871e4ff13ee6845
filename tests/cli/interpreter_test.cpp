// The command language on a fake host: what scripts print, the errors they
// stop with, and what the transcript records. The fake functions have names
// of their own, so nothing here leans on the module's function names.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "cli/console.h"
#include "cli/interpreter.h"
#include "cli/parser.h"
#include "cli/session.h"
#include "cli/transcript.h"
#include "fake_host.h"
#include "script_text.h"

namespace vardex_test {
namespace {

using xophost::CallOutcome;
using namespace xophost::cli;
using xophost::Kind;
using xophost::Value;
using Text = std::optional<std::string>;

struct Outcome {
  int status;
  std::string out, err, transcript;
};

// GoogleTest builds a new fixture for each test, so functions defined and waves made in one test
// are gone in the next. Within a test the host stays while run() makes a new interpreter: script
// variables do not outlive a run, but waves, recorded calls and messages do.
class InterpreterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.add_error(10013, "The name is not a valid XML name");
    // Answers 3 whatever the path, so the tests need no file.
    host.define("Open", {Kind::string}, Kind::number, [](FakeHost&, const std::vector<Value>&) {
      return CallOutcome{0, 3.0};
    });
    host.define("Join", {Kind::string, Kind::string}, Kind::string,
                [](FakeHost&, const std::vector<Value>& a) {
                  const Text& x = std::get<Text>(a[0]);
                  const Text& y = std::get<Text>(a[1]);
                  // One null argument makes the result null. A script can thus get a null string
                  // both into and out of a call, and the transcript must tell it from an empty
                  // one.
                  return CallOutcome{0, x && y ? Text(*x + *y) : Text()};
                });
    host.define("Fail", {Kind::number}, Kind::number, [](FakeHost& h, const std::vector<Value>& a) {
      // Sent before the failing code is returned, so the tests can see that the history text of a
      // failed call is kept.
      h.notice("Fail: about to fail\r");
      // The argument becomes the call's code, so a script picks its own failure: 10013 has a text
      // from add_error, while 606 falls back to "host error".
      return CallOutcome{static_cast<int>(std::get<double>(a[0])), -1.0};
    });
    host.define("Say", {Kind::string}, Kind::number, [](FakeHost& h, const std::vector<Value>& a) {
      // The argument must not be a null string, as it is dereferenced unchecked.
      h.notice(*std::get<Text>(a[0]));
      return CallOutcome{0, 0.0};
    });
    host.define("Table", {}, Kind::number, [](FakeHost& h, const std::vector<Value>&) {
      // Cells go column by column: "a" and "b" fill column 0, "wide cell" and "" column 1. The
      // long cell and the empty one try the table's padding, and W_none a table without rows.
      h.make_wave("M_grid", {2, 2, 0, 0}, std::vector<std::string>{"a", "b", "wide cell", ""});
      h.make_wave("W_none", {0, 0, 0, 0}, std::vector<std::string>{});
      return CallOutcome{0, 0.0};
    });
    host.define("Unreachable", {Kind::number}, Kind::number,
                [](FakeHost&, const std::vector<Value>&) -> CallOutcome {
                  // Stands for a call that could not be made at all, as opposed to one that
                  // returns a failing code.
                  throw std::runtime_error("the module gave no address for Unreachable");
                });
  }

  Outcome run(const std::string& script) {
    std::ostringstream out, err, transcriptText;
    Console console(out);
    Transcript transcript(transcriptText);
    Interpreter interpreter(host, console, &transcript);
    const SessionEnd end = run_script(script, "script", interpreter, console, err);
    // Called after a failed script too, with the line it stopped at, and before the streams are
    // read, so that what it writes is part of the Outcome.
    interpreter.finish(end.lastLine);
    return {end.status, out.str(), err.str(), transcriptText.str()};
  }

  FakeHost host;
};

// `out` is the whole expected output in the first test, but the error text without its final
// newline in the second.
struct Case {
  const char* script;
  const char* out;
};

// Numbers come out with six significant digits, so 123456789 prints as 1.23457e+08. A carriage
// return, alone or with a line feed, ends one line, even when the pair is split between two Say
// calls. Text a call leaves without a line end is completed by the next call's text, or closed
// with a newline before Print writes. Declaring a Variable again sets it back to 0, and a null
// string prints as nothing.
TEST_F(InterpreterTest, ScriptsPrintWhatIgorWould) {
  const Case cases[] = {
      {"Print 1, 0.5, -1, 1/3, 1e7, 123456789, NaN, Inf, -Inf",
       "1 0.5 -1 0.333333 1e+07 1.23457e+08 NaN inf -inf\n"},
      {"Print (1 + 2) * 3, -(2), 10 - 2 - 3, .5e1", "9 -2 5 5\n"},
      {R"(Print "tab\there", "q\"uote", "back\\slash", "\101\102")",
       "tab\there q\"uote back\\slash AB\n"},
      {R"(Print "one\rtwo\r\nthree")", "one\ntwo\nthree\n"},
      {"Variable a = 2\na = a * 3 + 1\nPrint a", "7\n"},
      {"String s = \"ab\"\ns = s + \"cd\" + s\nPrint s", "abcdab\n"},
      {"String n\nPrint n, \"|\"", " |\n"},
      {"variable X = 1; PRINT x; x = x + 1; print X", "1\n2\n"},
      {"Variable a = 1, b = a + 1\nPrint a, b", "1 2\n"},
      {"Variable v = 5\nVariable v\nPrint v", "0\n"},
      {"Print 1 // the rest is a comment \"\n// a whole comment line\n\nPrint \"a//b\"",
       "1\na//b\n"},
      {"Variable id = open(\"data.xml\")\nPrint id, Join(\"x\", \"y\")", "3 xy\n"},
      {"Say(\"entry\\r\")\nSay(\"in \")\nSay(\"pieces\\r\")", "entry\nin pieces\n"},
      {"Say(\"unfinished\")\nPrint 1", "unfinished\n1\n"},
      {"Say(\"crlf\\r\\n\")\nPrint 2", "crlf\n2\n"},
      {"Say(\"split\\r\")\nSay(\"\\nlf\\n\\n\\r\\r\")", "split\nlf\n\n\n\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.script);
    EXPECT_EQ(r.status, 0) << c.script << "\n" << r.err;
    EXPECT_EQ(r.out, c.out) << c.script;
  }
}

// Columns count from 1, and an error at the end of a line points just past it: "Print 1 +" has
// nine characters, so column 10. A wrong number of parameters is reported at the function's name,
// a wrong kind at the argument, an operator's error at the operator. An error that comes from
// making the call has a line but no column.
TEST_F(InterpreterTest, ErrorsNameTheirPlace) {
  const Case cases[] = {
      // syntax, with line and column
      {"Print 1 +", "script:1:10: error: expected a value, found the end of the line"},
      {"Print 1\nPrint \"a\\qb\"",
       "script:2:9: error: unknown escape \\q (write \\\\ for a backslash)"},
      {"Print \"open", "script:1:7: error: string without its closing quote"},
      {"Variable = 3", "script:1:10: error: expected a name to declare, found '='"},
      {"Print 1 2", "script:1:9: error: expected the end of the statement, found the number 2"},
      {"3 + 4",
       "script:1:1: error: expected a command, a declaration, an assignment or a call, "
       "found the number 3"},
      {"Frobnicate x",
       "script:1:1: error: 'Frobnicate' is not a command; expected a declaration, "
       "an assignment (name = value) or a call (name(...))"},
      {"Print 1e+", "script:1:8: error: malformed exponent in a number"},
      {"Print 1 @ 2", "script:1:9: error: unexpected character '@'"},
      // characters quoted whole, bytes that are not UTF-8 (or not visible) escaped
      {"Print \xC3\xA9", "script:1:7: error: unexpected character '\xC3\xA9'"},
      {"Print 1, \xF0\x9F\x98\x80", "script:1:10: error: unexpected character '\xF0\x9F\x98\x80'"},
      {"Print \"\\\xC3\xA9\"",
       "script:1:8: error: unknown escape \\\xC3\xA9 (write \\\\ for a backslash)"},
      {"Print \xFF", "script:1:7: error: unexpected character '\\xff'"},
      {"Print \xC3", "script:1:7: error: unexpected character '\\xc3'"},  // cut off by the line end
      {"Print \xE0\x80\x80", "script:1:7: error: unexpected character '\\xe0'"},  // overlong
      {"Print \x01", "script:1:7: error: unexpected character '\\x01'"},
      // calls checked against the declared kinds
      {"Nope(1)", "script:1:1: error: unknown function 'Nope'; help lists the functions"},
      {"Open()", "script:1:1: error: Open takes 1 parameter (string), not 0"},
      {"Print Join(\"a\")", "script:1:7: error: Join takes 2 parameters (string, string), not 1"},
      {"Open(1)", "script:1:6: error: Open: parameter 1 must be a string, not a number"},
      {"Variable x\nJoin(\"a\", x)",
       "script:2:11: error: Join: parameter 2 must be a string, not a number"},
      // a call the host cannot make: an error of the whole line
      {"Print 1\nUnreachable(1)",
       "script:2: error: Unreachable: the module gave no address for Unreachable"},
      // names and kinds
      {"x = 1", "script:1:1: error: unknown name 'x' (declare it first with Variable or String)"},
      {"Print y", "script:1:7: error: unknown name 'y'"},
      {"Print Open", "script:1:7: error: 'Open' is a function: call it as Open(string)"},
      {"Variable v\nv = \"text\"", "script:2:5: error: 'v' holds a number, not a string"},
      {"String s = 1", "script:1:12: error: a String needs a string, not a number"},
      {"Variable v\nString v", "script:2:8: error: 'v' already exists as a Variable"},
      {"Variable Open", "script:1:10: error: 'Open' is the name of a function"},
      {"Variable nan", "script:1:10: error: 'nan' is a reserved word"},
      {"Print 1 + \"a\"",
       "script:1:9: error: '+' needs two numbers or two strings, not a number and a string"},
      {"Print \"a\" - \"b\"", "script:1:11: error: '-' needs numbers; only '+' joins strings"},
      {"String n\nPrint n + \"x\"", "script:2:9: error: '+' cannot join Igor's null string"},
      {"Edit M_none", "script:1:6: error: no wave named 'M_none'"},
      {"KillWaves W_a", "script:1:11: error: no wave named 'W_a'"},
      {"KillWaves /Q W_a", "script:1:12: error: KillWaves knows only the flag /Z"},
      {"Table()\nPrint M_grid, 1",
       "script:2:7: error: 'M_grid' is a wave: take a point with M_grid[i], or show it with "
       "Print M_grid"},
      // a failing call: the module's text, the code, the line
      {"Print 1\n\nFail(10013)\nPrint 2",
       "script:3: error: Fail failed with code 10013: The name is not a valid XML name"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    // Compared whole, so a second message after the first would fail the case too.
    EXPECT_EQ(r.err, std::string(c.out) + "\n") << c.script;
  }
}

// Parentheses, signs and calls share one limit: at the limit the expression
// evaluates; one level more, or thousands, is a syntax error at the token
// that opens the first level too many, before the first line runs.
TEST_F(InterpreterTest, NestingBeyondTheLimitIsASyntaxErrorBeforeAnythingRuns) {
  // Returns its argument, so any depth of calls around 1 still gives 1.
  host.define("Same", {Kind::number}, Kind::number, [](FakeHost&, const std::vector<Value>& a) {
    return CallOutcome{0, a[0]};
  });
  // An opener without a closer has an empty entry, which keeps both lists the same length and lets
  // one index serve for both.
  const struct {
    const char* shape;
    std::vector<std::string> openers, closers;  // level i uses entry i % size
  } shapes[] = {
      {"parentheses", {"("}, {")"}},
      {"signs", {"-"}, {""}},
      {"calls as arguments", {"Same("}, {")"}},
      {"all three, inside chains", {"(1+", "-", "Same(2*"}, {")", "", ")"}},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.shape);
    const auto nested = [&](int depth) {
      std::string open, close;
      for (int i = 0; i < depth; ++i) {
        open += shape.openers[i % shape.openers.size()];
        // Closers go in front, so the innermost level closes first. Three levels of the mixed
        // shape give "(1+-Same(2*1))".
        close = shape.closers[i % shape.closers.size()] + close;
      }
      return open + "1" + close;
    };
    Outcome r = run("Print " + nested(kDeepestNesting));
    EXPECT_EQ(r.status, 0) << r.err;
    // Shapes of one opener leave the 1 unchanged; the signs do so because 256 of them, an even
    // number, cancel out. The mixed shape computes something else, so only its status is checked.
    if (shape.openers.size() == 1) {
      EXPECT_EQ(r.out, "1\n");
    }

    // The first level too many opens right after the openers of the allowed ones.
    std::string allowed;
    for (int i = 0; i < kDeepestNesting; ++i) allowed += shape.openers[i % shape.openers.size()];
    // One level too many and 30000 must give the same message at the same column: parsing has to
    // stop at the first level past the limit, not go down through the rest first.
    for (const int depth : {kDeepestNesting + 1, 30000}) {
      // The run at the limit called Same through this same host, and those calls would hide
      // whether anything ran now.
      host.calls.clear();
      r = run("Say(\"ran\")\nPrint " + nested(depth));
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(host.calls.empty());
      // "Print " takes six columns, so the expression starts at column 7 and the first opener too
      // many follows the allowed ones. For parentheses that is 7 + 256 = 263, for "Same(" 7 + 5 *
      // 256 = 1287.
      EXPECT_EQ(r.err, "script:2:" + std::to_string(7 + allowed.size()) +
                           ": error: expression nested more than 256 levels deep "
                           "(parentheses, signs and calls)\n");
    }
  }
}

// A run of operators of one precedence is one level however long: it
// evaluates from the left, and an error in it names its operator.
TEST_F(InterpreterTest, LongFlatChainsEvaluateFromTheLeft) {
  const struct {
    std::string script, out;
  } cases[] = {
      {"Print 1" + repeated("+1", 30000), "30001\n"},
      {"Print 0" + repeated("-1", 30000), "-30000\n"},
      {"Print 1" + repeated("+2*3", 30000), "180001\n"},
      {"Print 3" + repeated("*2/2", 30000), "3\n"},
      {"String s = \"a\"" + repeated("+\"bc\"", 30000) + "\nPrint s",
       "a" + repeated("bc", 30000) + "\n"},
  };
  for (const auto& c : cases) {
    const Outcome r = run(c.script);
    // The scripts run to tens of thousands of characters, so a failure shows just the start.
    EXPECT_EQ(r.out, c.out) << c.script.substr(0, 40);
  }
  const Outcome r = run("Print 1" + repeated("+1", 30000) + "+\"a\"");
  // The failing operator comes after "Print 1", seven characters, and 30000 times the two of "+1":
  // column 8 + 60000 = 60008. The thousands of '+' before it are valid and must not be blamed.
  EXPECT_EQ(r.err,
            "script:1:" + std::to_string(8 + 2 * 30000) +
                ": error: '+' needs two numbers or two strings, not a number and a string\n");
}

// What many editors write at the start of a UTF-8 file is skipped there, and
// columns on the first line count from after it; anywhere else it is a
// character the language does not use.
TEST_F(InterpreterTest, AByteOrderMarkAtTheStartIsSkipped) {
  const std::string mark = "\xEF\xBB\xBF";
  // Lines ending in a carriage return and line feed are tried along with the mark.
  Outcome r = run(mark + "Print 1\r\nPrint 2\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n2\n");
  // A file of nothing but the mark is an empty script, which succeeds.
  EXPECT_EQ(run(mark).status, 0);
  // Column 9 is what the same line gives without the mark.
  EXPECT_EQ(run(mark + "Print 1 @ 2").err, "script:1:9: error: unexpected character '@'\n");
  // On a later line the three bytes are quoted together as one character, at column 1.
  EXPECT_EQ(run("Print 1\n" + mark + "Print 2").err,
            "script:2:1: error: unexpected character '" + mark + "'\n");
}

TEST_F(InterpreterTest, SyntaxErrorRunsNothingAndFailureStopsTheScript) {
  // The first two lines are valid; the open parenthesis on the third is enough to keep them from
  // running.
  Outcome r = run("Open(\"a\")\nPrint 1\nPrint (");
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(r.out, "");

  r = run("Print 1\nFail(606)\nPrint 2\nOpen(\"a\")");
  // The notice sent before the failure is still printed, and the Print after it is not reached.
  EXPECT_EQ(r.out, "1\nFail: about to fail\n");
  EXPECT_EQ(host.calls, (std::vector<std::string>{"Fail"}));
  EXPECT_EQ(r.err, "script:2: error: Fail failed with code 606: host error\n");
}

// Wave names are matched without regard to case, as the real host matches them.
TEST_F(InterpreterTest, WavesPrintAsTables) {
  const Outcome r =
      run("Table()\nPrint M_grid\nEdit m_GRID\nPrint W_none\nKillWaves w_NONE, M_grid\n"
          "KillWaves/Z M_grid\nEdit M_grid");
  const std::string table =
      "M_grid: text wave, 2 rows x 2 columns\n"
      "row | 0 | 1\n"
      "----+---+----------\n"
      "  0 | a | wide cell\n"
      "  1 | b |\n";
  EXPECT_EQ(r.out, table + table + "W_none: text wave, 0 rows\n");
  EXPECT_EQ(r.err, "script:7:6: error: no wave named 'M_grid'\n");
}

// A numeric wave shows its points as Print shows numbers, the transcript
// writes them as JSON numbers, and sum() adds them up.
TEST_F(InterpreterTest, NumericWavesShowAndSumTheirPoints) {
  host.define("Numbers", {}, Kind::number, [](FakeHost& h, const std::vector<Value>&) {
    // The infinity makes the sum of W_n -inf whatever the other points are, while W_two has a
    // finite sum, 0.25 + 2 = 2.25.
    h.make_wave("W_n", {3, 0, 0, 0}, std::vector<double>{1.5, -INFINITY, 1e7});
    h.make_wave("W_two", {2, 0, 0, 0}, std::vector<double>{0.25, 2});
    return CallOutcome{0, 3.0};
  });
  const Outcome r =
      run("Numbers()\nEdit W_n\nPrint sum(W_two), sum(w_N)\nTable()\nPrint sum(M_grid)");
  EXPECT_EQ(r.out,
            "W_n: numeric wave, 3 rows\n"
            "row | 0\n"
            "----+------\n"
            "  0 | 1.5\n"
            "  1 | -inf\n"
            "  2 | 1e+07\n"
            "2.25 -inf\n");
  // The refusal points at the wave's name inside the parentheses, column 11, not at sum.
  EXPECT_EQ(r.err, "script:5:11: error: sum needs a numeric wave; 'M_grid' is a text wave\n");
  // JSON has no infinity, so that point is a quoted string. 1e7 is written out as 10000000
  // although the table shows 1e+07, and the unused dimensions are left out of "dims".
  EXPECT_NE(
      r.transcript.find("{\"name\": \"W_n\", \"dims\": [3], \"cells\": [1.5, \"-Inf\", 10000000]}"),
      std::string::npos)
      << r.transcript;
}

TEST_F(InterpreterTest, TranscriptRecordsCallsAndMessages) {
  const Outcome r =
      run("String n\n"
          "Print Join(\"\\r\", n)\n"
          "Open(\"caf\\303\\251 \\377\")\n"
          "Table()\n"
          "NewExperiment\n"
          "Say(\"a\\r\"); Say(\"b\")\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // NewExperiment sends 4 while the script runs; 12 is the unload at its end.
  EXPECT_EQ(host.messages, (std::vector<int>{4, 12}));
  // A null string is null both as argument and as result, not "". Waves stand only in the entry of
  // the call that made them: Table lists two, the calls after it none. History keeps its carriage
  // return, which the console would turn into a newline. Statements sharing a line get an entry
  // each with the same number, and messages take their place in order among the calls.
  EXPECT_EQ(r.transcript,
            "{\"line\": 2, \"call\": \"Join\", \"args\": [\"\\r\", null], \"result\": null, "
            "\"code\": 0, \"history\": [], \"waves\": []}\n"
            "{\"line\": 3, \"call\": \"Open\", \"args\": [\"caf\xC3\xA9 \\udcff\"], \"result\": 3, "
            "\"code\": 0, \"history\": [], \"waves\": []}\n"
            "{\"line\": 4, \"call\": \"Table\", \"args\": [], \"result\": 0, \"code\": 0, "
            "\"history\": [], \"waves\": [{\"name\": \"M_grid\", \"dims\": [2, 2], "
            "\"cells\": [\"a\", \"b\", \"wide cell\", \"\"]}, "
            "{\"name\": \"W_none\", \"dims\": [0], \"cells\": []}]}\n"
            "{\"line\": 5, \"message\": 4, \"answer\": 0}\n"
            "{\"line\": 6, \"call\": \"Say\", \"args\": [\"a\\r\"], \"result\": 0, \"code\": 0, "
            "\"history\": [\"a\\r\"], \"waves\": []}\n"
            "{\"line\": 6, \"call\": \"Say\", \"args\": [\"b\"], \"result\": 0, \"code\": 0, "
            "\"history\": [\"b\"], \"waves\": []}\n"
            "{\"line\": 6, \"message\": 12, \"answer\": 0}\n");
}

TEST_F(InterpreterTest, TranscriptKeepsOddNumbersAndFailingCalls) {
  // Returns what it is given, so each number is written twice, once as argument and once as
  // result.
  host.define("Echo", {Kind::number}, Kind::number, [](FakeHost&, const std::vector<Value>& a) {
    return CallOutcome{0, a[0]};
  });
  const Outcome r =
      run("Echo(-Inf); Echo(NaN); Echo(Inf); Echo(0.1); Echo(-1e300); Echo(-0)\n"
          "Fail(10008)\nPrint 2");
  EXPECT_EQ(r.status, 1);
  std::string expected;
  // In the order of the script's calls. What JSON cannot write as a number is quoted; the others
  // stay numbers, with negative zero keeping its sign.
  for (const char* n : {"\"-Inf\"", "\"NaN\"", "\"Inf\"", "0.1", "-1e+300", "-0"})
    expected += std::string("{\"line\": 1, \"call\": \"Echo\", \"args\": [") + n +
                "], \"result\": " + n + ", \"code\": 0, \"history\": [], \"waves\": []}\n";
  // A failing call is recorded like any other, with the result -1 beside its code and the history
  // it sent. Print is no call and would leave no entry in any case.
  expected +=
      "{\"line\": 2, \"call\": \"Fail\", \"args\": [10008], \"result\": -1, \"code\": 10008, "
      "\"history\": [\"Fail: about to fail\\r\"], \"waves\": []}\n"
      // The unload message is still sent, on the line that stopped the script.
      "{\"line\": 2, \"message\": 12, \"answer\": 0}\n";
  EXPECT_EQ(r.transcript, expected);
}

TEST_F(InterpreterTest, NewExperimentAnswerIsShownWithoutStopping) {
  // Any answer but 0 would be a complaint; this code, 607, has no text in the fake host, hence
  // "host error" below.
  host.newExperimentAnswer = FILE_CLOSE_ERROR;
  const Outcome r = run("NewExperiment\nPrint 1");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1\n");
  // The warning goes to the error stream, so the script's own output stays as it was, and the
  // status remains 0.
  EXPECT_EQ(r.err, "xophost: warning: NewExperiment: the module answered 607: host error\n");
}

}  // namespace
}  // namespace vardex_test
