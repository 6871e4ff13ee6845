// The Igor constructs a procedure for XML needs, on a fake host: blocks and
// loops, comparisons, wave points, the built-in functions, and the errors
// that say what is missing or what was meant.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/blocks.h"
#include "cli/console.h"
#include "cli/interpreter.h"
#include "cli/parser.h"
#include "cli/script_error.h"
#include "cli/session.h"
#include "fake_host.h"
#include "script_text.h"
#include "support/temporary_folder.h"

namespace vardex_test {
namespace {

using xophost::CallOutcome;
using namespace xophost::cli;
using xophost::Kind;
using xophost::Value;

// Runs short Igor scripts through the interpreter and compares what they print, their status and
// the exact text of their errors. The fixture defines a few functions on a fake host; run()
// executes a script and returns an Outcome, which expect_output() and expect_error() check against
// a Case. Each run has its own Interpreter and Console, but the host lasts for the whole test, so
// its waves and its record of calls carry over from one case to the next. The last test needs no
// host and drives the BlockBuilder directly.
struct Outcome {
  int status;
  std::string out, err;
};

// Holds bare pointers and owns no text. A Case made from c_str() of a temporary string is good
// only until the end of the full expression, so such cases are written directly as the argument of
// expect_output() or expect_error(). Expected output includes its final newline; an expected error
// leaves it out.
struct Case {
  const char* script;
  const char* expected;  // what it prints, or the error it stops with
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Grid() makes a 3x2 text wave and a numeric wave of four points.
    host.define("Grid", {}, Kind::number, [](FakeHost& h, const std::vector<Value>&) {
      // The cells are listed column by column: row r of column c is at c * 3 + r, so r2c1 is at 1
      // * 3 + 2 = 5, the last. A size of 0 marks a dimension the wave does not have, and DimSize
      // reports it as 0.
      h.make_wave("M_cells", {3, 2, 0, 0},
                  std::vector<std::string>{"r0c0", "r1c0", "r2c0", "r0c1", "r1c1", "r2c1"});
      h.make_wave("W_numbers", {4, 0, 0, 0}, std::vector<double>{0.5, 1.5, 2.5, 3.5});
      return CallOutcome{0, 0.0};
    });
    // Gives back its argument. Its use is the trace it leaves in host.calls, which shows whether a
    // statement or an operand was evaluated at all.
    host.define("Mark", {Kind::number}, Kind::number, [](FakeHost&, const std::vector<Value>& a) {
      return CallOutcome{0, a[0]};
    });
    // This function and the next are here for their names: the misspelling tests need two that
    // differ only by "Val", so that a suggestion has to pick the nearer one. No script in these
    // tests calls them with the right spelling.
    host.define("XMLstrFmXPath", {Kind::number}, Kind::string,
                [](FakeHost&, const std::vector<Value>&) {
                  return CallOutcome{0, std::optional<std::string>("")};
                });
    host.define("XMLstrValFmXPath", {Kind::number}, Kind::string,
                [](FakeHost&, const std::vector<Value>&) {
                  return CallOutcome{0, std::optional<std::string>("")};
                });
  }

  // The script is named "s", which is why expected errors begin with "s:" and then the line and
  // column. Errors are not thrown to the test: they come back as text in err, with the status
  // beside it.
  Outcome run(const std::string& script) {
    std::ostringstream out, err;
    Console console(out);
    Interpreter interpreter(host, console, nullptr);
    // An empty std::function counts as false, so the check is installed only for a test that has
    // set interrupted before calling run().
    if (interrupted) interpreter.set_interrupt_check(interrupted);
    const SessionEnd end = run_script(script, "s", interpreter, console, err);
    // Has to come before the streams are read below, so that whatever finish() still prints is
    // part of the outcome.
    interpreter.finish(end.lastLine);
    return {end.status, out.str(), err.str()};
  }

  void expect_output(const Case& c) {
    const Outcome r = run(c.script);
    EXPECT_EQ(r.status, 0) << c.script << "\n" << r.err;
    EXPECT_EQ(r.out, c.expected) << c.script;
  }
  // Compares the whole of err, so a second message after the expected one fails the case too. What
  // the script printed before its error is not checked.
  void expect_error(const Case& c) {
    const Outcome r = run(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    EXPECT_EQ(r.err, std::string(c.expected) + "\n") << c.script;
  }

  FakeHost host;
  std::function<bool()> interrupted;
};

TEST_F(LanguageTest, BlocksAndLoopsRunAsInIgor) {
  // In the first case x = 5 fails x < 3 and passes x < 10, so only that branch runs, with the if
  // nested in it. In the for (;;) case the missing condition counts as true and n goes 2, 4, 6
  // before break. quit ends the script with status 0, as expect_output() requires, and the Print
  // after it does not run.
  const Case cases[] = {
      {"Variable x = 5\n"
       "if (x < 3)\n Print \"small\"\nelseif (x < 10)\n Print \"medium\"\n"
       " if (x == 5)\n  Print \"five\"\n endif\nelse\n Print \"large\"\nendif",
       "medium\nfive\n"},
      {"if (0)\nPrint 1\nelse\nPrint 2\nendif\nif (0)\nPrint 3\nendif", "2\n"},
      // continue goes on to the step; break leaves at once; i keeps its value
      {"Variable i\nfor (i = 0; i < 10; i += 1)\n if (i == 1)\n  continue\n endif\n"
       " if (i == 4)\n  break\n endif\n Print i\nendfor\nPrint \"after\", i",
       "0\n2\n3\nafter 4\n"},
      // a do loop runs once before its condition; continue goes to the condition
      {"Variable i = 10\ndo\n Print i\n i += 1\nwhile (i < 3)", "10\n"},
      {"Variable i = 0\ndo\n i += 1\n if (i < 3)\n  continue\n endif\n Print i\nwhile (i < 5)",
       "3\n4\n5\n"},
      // break leaves the innermost loop only
      {"Variable i, j\nfor (i = 0; i < 2; i += 1)\n for (j = 0; j < 5; j += 1)\n"
       "  if (j == 2)\n   break\n  endif\n  Print i, j\n endfor\nendfor",
       "0 0\n0 1\n1 0\n1 1\n"},
      {"Variable n = 0\nfor (;;)\n n += 2\n if (n > 4)\n  break\n endif\nendfor\nPrint n", "6\n"},
      // a block on one line, its statements separated by ';'
      {"Variable i; for (i = 0; i < 3; i += 1); Print i; endfor", "0\n1\n2\n"},
      {"Print 1\nquit\nPrint 2", "1\n"},
  };
  for (const Case& c : cases) expect_output(c);
}

TEST_F(LanguageTest, OperatorsCompareAndShortCircuit) {
  // && binds tighter than ||, so 1 || 0 && 0 is 1 while (1 || 0) && 0 is 0. The logical operators
  // give 0 or 1, not an operand: 5 && 2 is 1. NaN is unequal even to itself. The assignments take
  // a through 6, 18, 9 and 10.
  const Case cases[] = {
      {"Print 1 + 2 == 3, 2 < 1 || 3 >= 3, !(1 < 2), !0, 1 != 1, 2 <= 2, 3 > 4", "1 1 0 1 0 1 0\n"},
      {"Print 1 || 0 && 0, (1 || 0) && 0, 5 && 2", "1 0 1\n"},
      {"Print NaN == NaN, NaN != NaN, -1 < 0", "0 1 1\n"},
      {"Variable a = 10\na -= 4\na *= 3\na /= 2\na += 1\nPrint a", "10\n"},
      {"String s = \"ab\"\ns += \"cd\"\nPrint s", "abcd\n"},
  };
  for (const Case& c : cases) expect_output(c);
  // The operand that settles && or || is the last one evaluated.
  EXPECT_EQ(run("Print 0 && Mark(1), 1 || Mark(2), 1 && Mark(3)").out, "0 1 1\n");
  // Only Mark(3) may appear: 0 && and 1 || settle the first two without their right side. The
  // cases above call no host function, so the list starts out empty; adding one there that does
  // would break this count.
  EXPECT_EQ(host.calls, std::vector<std::string>{"Mark"});
}

TEST_F(LanguageTest, WavePointsAreReadByIndex) {
  // A single index on a wave with columns reads column 0, so M_cells[1] is r1c0. With i = 1,
  // M_cells[i + 1][i] is row 2 of column 1. Wave names match without regard to case, as m_CELLS
  // shows. A wave without columns still accepts [0] as its column, and the sum is 0.5 + 1.5 + 2.5
  // + 3.5 = 8.
  const Case cases[] = {
      {"Grid()\nPrint M_cells[0][1], M_cells[2][0], M_cells[1]", "r0c1 r2c0 r1c0\n"},
      {"Grid()\nVariable i = 1\nPrint M_cells[i + 1][i], W_numbers[3] * 2", "r2c1 7\n"},
      {"Grid()\nPrint numpnts(M_cells), DimSize(M_cells, 0), DimSize(M_cells, 1), "
       "DimSize(m_CELLS, 2), numpnts(W_numbers), sum(W_numbers), W_numbers[0][0]",
       "6 3 2 0 4 8 0.5\n"},
  };
  for (const Case& c : cases) expect_output(c);
  // The column of an error points at the part that is wrong: the 3 in M_cells[3][0] is byte 15 of
  // its line. Where the name itself is misused, as in W_numbers + 1, it points at the name, byte
  // 7.
  const Case errors[] = {
      {"Grid()\nPrint M_cells[3][0]", "s:2:15: error: row 3 is beyond M_cells, which has 3 rows"},
      {"Grid()\nPrint M_cells[0][-1]",
       "s:2:18: error: column -1 is beyond M_cells, which has 2 columns"},
      {"Grid()\nPrint W_numbers[0][1]",
       "s:2:20: error: column 1 is beyond W_numbers, which has 1 column"},
      {"Grid()\nPrint W_numbers[1.5]",
       "s:2:17: error: a row index must be a whole number, not 1.5"},
      {"Grid()\nPrint W_numbers[\"1\"]", "s:2:17: error: an index needs a number, not a string"},
      {"Grid()\nPrint M_cells[0, 1]",
       "s:2:16: error: each index stands in brackets of its own: M_cells[row][column]"},
      {"Print W_gone[0]", "s:1:7: error: no wave named 'W_gone'"},
      {"Variable v\nPrint v[0]", "s:2:7: error: 'v' is a variable, not a wave: it has no points"},
      {"Grid()\nPrint W_numbers + 1",
       "s:2:7: error: 'W_numbers' is a wave: take a point with W_numbers[i], or show it with "
       "Print W_numbers"},
      {"Grid()\nPrint sum(M_cells)",
       "s:2:11: error: sum needs a numeric wave; 'M_cells' is a text wave"},
      {"Grid()\nPrint DimSize(M_cells, 4)",
       "s:2:24: error: a dimension number is 0 (rows), 1 (columns), 2 (layers) or 3 (chunks), "
       "not 4"},
  };
  for (const Case& c : errors) expect_error(c);
}

TEST_F(LanguageTest, StringAndListFunctionsFollowIgor) {
  // str2num reads the longest number at the start, so "0x1A" stops at the x and gives 0, and text
  // without a number gives NaN. strlen counts bytes, hence 3 for h and two escaped bytes, and
  // gives NaN for a string never assigned. A separator ends an item rather than starting one: "a"
  // and "a;" both have one item, and "a;;b" has three. An index outside the list gives an empty
  // string. cmpstr ignores case unless its third parameter is 1.
  const Case cases[] = {
      {"Print str2num(\"  12abc\"), str2num(\"abc\"), str2num(\"-1.5e3\"), str2num(\"0x1A\"), "
       "str2num(\"inf\"), str2num(\"\")",
       "12 NaN -1500 0 inf NaN\n"},
      {"Print num2str(1/3) + \"|\" + num2str(1e7) + \"|\" + num2str(NaN)", "0.333333|1e+07|NaN\n"},
      {"String n\nPrint strlen(\"h\\303\\251\"), strlen(\"\"), strlen(n)", "3 0 NaN\n"},
      {"Print ItemsInList(\"\"), ItemsInList(\"a\"), ItemsInList(\"a;\"), ItemsInList(\";\"), "
       "ItemsInList(\"a;;b\"), ItemsInList(\"a,b,c\", \",\"), ItemsInList(\"a::b::\", \"::\")",
       "0 1 1 1 3 3 2\n"},
      {"String l = \"a;;b;\"\nPrint StringFromList(0, l) + \"|\" + StringFromList(1, l) + \"|\" + "
       "StringFromList(2, l) + \"|\" + StringFromList(3, l) + \"|\" + StringFromList(-1, l) + "
       "\"|\" + StringFromList(1, \"k=v\", \"=\") + \"|\" + StringFromList(1, \"x::y\", \"::\")",
       "a||b|||v|y\n"},
      {"Print cmpstr(\"abc\", \"ABC\"), cmpstr(\"abc\", \"ABC\", 1), cmpstr(\"a\", \"b\"), "
       "cmpstr(\"b\", \"a\")",
       "0 1 -1 1\n"},
  };
  for (const Case& c : cases) expect_output(c);
  // A wrong number of parameters is reported at the function's name, a wrong parameter at the
  // parameter itself. str2num refuses the null string, where strlen above answers NaN.
  const Case errors[] = {
      {"Print StringFromList(1)",
       "s:1:7: error: StringFromList takes 2 to 3 parameters (index, listStr, listSepStr), not 1"},
      {"Print ItemsInList(\"a\", \"\")",
       "s:1:24: error: a list separator needs at least one character"},
      {"Print strlen(1)", "s:1:14: error: strlen: parameter 1 must be a string, not a number"},
      {"String n\nPrint str2num(n)",
       "s:2:15: error: this is Igor's null string: give the string a value"},
      {"Print numpnts(\"w\")", "s:1:15: error: numpnts: parameter 1 is the name of a wave"},
      {"Variable numpnts", "s:1:10: error: 'numpnts' is the name of a function"},
  };
  for (const Case& c : errors) expect_error(c);
}

// ListFiles, the host's own: a folder's file names with an extension, sorted
// as bytes, hidden files and folders left out.
TEST_F(LanguageTest, ListFilesListsAFoldersFiles) {
  const std::filesystem::path dir = make_temporary_folder("vardex-listfiles");
  // Each name tests one rule: A.XML the case of extensions and the sorting, .hidden.xml the hidden
  // files, and xml a name that equals the extension but has none. The folder made below ends in
  // .xml, so only its being a folder can keep it out.
  for (const char* name : {"b.xml", "A.XML", "c.txt", ".hidden.xml", "xml"})
    std::ofstream(dir / name) << "x";
  std::filesystem::create_directory(dir / "folder.xml");
  const std::string folder = "String f = \"" + dir.generic_u8string() + "\"\n";
  expect_output({(folder + "Print ListFiles(f, \".xml\")").c_str(), "A.XML;b.xml;\n"});
  expect_output({(folder + "Print ListFiles(f, \"xml\")").c_str(), "A.XML;b.xml;\n"});
  expect_output(
      {(folder + "Print ListFiles(f, \"\"), cmpstr(ListFiles(f, \"????\"), ListFiles(f, \"\"))")
           .c_str(),
       "A.XML;b.xml;c.txt;xml; 0\n"});
  // No match is an empty list and not an error; the added "|" makes the empty string visible in
  // the output.
  expect_output({(folder + "Print ListFiles(f, \".csv\") + \"|\"").c_str(), "|\n"});
  expect_error(
      {(folder + "Print ListFiles(f + \"/none\", \"\")").c_str(),
       ("s:2:17: error: ListFiles: no folder '" + dir.generic_u8string() + "/none'").c_str()});
  std::error_code ignored;
  // The overload with an error code does not throw, so a folder that cannot be removed does not
  // fail the test. The EXPECT checks above do not return early, and this line is reached after a
  // failed one too.
  std::filesystem::remove_all(dir, ignored);
}

TEST_F(LanguageTest, ErrorsSayWhatIsMissingOrMeant) {
  // The Mark(1) that opens many of these scripts would leave a call in host.calls if the script
  // began to run before its blocks were checked. The position is that of the statement or word at
  // fault; for a do that is never closed it is the do itself, not the end of the script.
  const Case cases[] = {
      // blocks that do not close, or close what is not open; nothing runs
      {"Mark(1)\nVariable i\nfor (i = 0; i < 2; i += 1)\nif (i)\nendfor",
       "s:5:1: error: endfor where the if of line 4 is still open: end that one with endif first"},
      {"Mark(1)\nif (1)\nelse\nelse\nendif", "s:4:1: error: else after the else of this if"},
      {"Mark(1)\nif (1)\nelse\nelseif (1)\nendif",
       "s:4:1: error: elseif after the else of this if"},
      {"Mark(1)\ndo\nPrint 1", "s:2:1: error: this do has no while (...)"},
      {"Mark(1)\nwhile (1)", "s:2:1: error: while without its do"},
      {"Mark(1)\nif (1)\nbreak\nendif", "s:3:1: error: break stands outside any for or do loop"},
      {"if 1\nendif", "s:1:4: error: if needs its condition in parentheses"},
      {"Variable i\nfor i = 0\nendfor",
       "s:2:5: error: for needs (start; condition; step) in parentheses"},
      {"Print quit(1)", "s:1:7: error: unknown function 'quit'; help lists the functions"},
      // Igor's constructs this host lacks name themselves
      {"Make/O w",
       "s:1:1: error: xophost has no Make: waves come from the module's functions; see README"},
      {"Print $\"w\"",
       "s:1:7: error: xophost has no $ (a string used as a name): write the name itself; see "
       "README"},
      {"Print 1 ? 2 : 3",
       "s:1:9: error: xophost has no conditional operator (? :): write if/else/endif; see README"},
      {"switch (1)", "s:1:1: error: xophost has no switch: write if/elseif/else/endif; see README"},
      {"Print IndexedFile(home, 0, \".xml\")",
       "s:1:7: error: xophost has no IndexedFile, which needs a symbolic path: ListFiles(folder, "
       "extension) lists a folder's files; see README"},
      {"Print 2^3",
       "s:1:8: error: xophost has no ^ (powers): multiply, or take the power with XPath; see "
       "README"},
      {"Grid()\nM_cells[0] = \"x\"",
       "s:2:1: error: xophost has no assignments to wave points (M_cells[i] = ...): waves come "
       "from the module's functions; see README"},
      {"Print \"a\" == \"a\"",
       "s:1:11: error: '==' compares numbers: compare strings with cmpstr(a, b) == 0"},
      {"if (\"yes\")\nendif", "s:1:5: error: a condition needs a number, not a string"},
      // a slip of typing, found without regard to case
      {"Print xmlstrFromXPath(1)",
       "s:1:7: error: unknown function 'xmlstrFromXPath': did you mean XMLstrFmXPath?"},
      {"Print XMLstrValFmXpat(1)",
       "s:1:7: error: unknown function 'XMLstrValFmXpat': did you mean XMLstrValFmXPath?"},
      {"Print strln(\"a\")", "s:1:7: error: unknown function 'strln': did you mean strlen?"},
      {"Pirnt 1", "s:1:1: error: 'Pirnt' is not a command: did you mean Print?"},
      {"Variable count\ncuont = 2", "s:2:1: error: unknown name 'cuont': did you mean count?"},
      {"Print XMLnothingLikeIt(1)",
       "s:1:7: error: unknown function 'XMLnothingLikeIt'; help lists the functions"},
  };
  for (const Case& c : cases) {
    expect_error(c);
    EXPECT_TRUE(host.calls.empty()) << c.script << ": ran before its error";
    host.calls.clear();
  }  // Blocks nest as deep as the limit, and one more is refused where it opens.
  std::string deep;
  for (int depth = 0; depth < kDeepestBlocks; ++depth) deep += "if (1)\n";
  expect_output({(deep + "Print 1\n" + repeated("endif\n", kDeepestBlocks)).c_str(), "1\n"});
  // None of these blocks is closed, so the error about depth has to come before any about a
  // missing endif. The first kDeepestBlocks lines each open one level, which puts the refused if
  // on the line after them.
  expect_error({(deep + "if (1)").c_str(),
                ("s:" + std::to_string(kDeepestBlocks + 1) + ":1: error: blocks nested more than " +
                 std::to_string(kDeepestBlocks) + " levels deep")
                    .c_str()});
}

// A Ctrl-C stops a loop between statements; the call it came during has ended.
TEST_F(LanguageTest, AnInterruptStopsALoopBetweenStatements) {
  int asked = 0;
  // The number 7 depends on how often the interpreter asks: a change in the checks made for each
  // statement or round moves the stop to another line and fails the comparison below. The loop
  // condition is constantly true, so without a working check this test would not end.
  interrupted = [&] { return ++asked == 7; };  // at Mark's line, in the second round
  const Outcome r = run("Variable i = 0\ndo\n Mark(i)\n i += 1\nwhile (1)\nPrint \"never\"");
  EXPECT_EQ(r.status, 1);
  // An interrupt belongs to a line and not to a place in it, so this message has no column.
  EXPECT_EQ(r.err, "s:3: error: interrupted (Ctrl-C)\n");
  EXPECT_EQ(r.out, "");
  // The one call is from the first round; the second round stops before Mark is called again.
  EXPECT_EQ(host.calls.size(), 1u);
}

// At the prompt a block is built line by line: a line with an error is
// taken not at all, and the block it came in stays open as it was.
TEST(BlockBuilderTest, ALineWithAnErrorIsTakenNotAtAll) {
  BlockBuilder blocks;
  blocks.add(parse_line("for (;;)", 1));
  // Print and if (1) are acceptable by themselves; endfor is the error, because the if is still
  // open. By then part of the line has been gone through, so add() has to leave no trace of it:
  // the depth returns to 1, not 2.
  EXPECT_THROW(blocks.add(parse_line("Print 1; if (1); endfor; endif; endif", 2)), ScriptError);
  EXPECT_EQ(blocks.depth(), 1);
  blocks.add(parse_line("break; endfor", 3));
  const std::vector<Statement> complete = blocks.take_complete();
  // ASSERT rather than EXPECT, because the lines below index into these vectors and must not run
  // if they are empty.
  ASSERT_EQ(complete.size(), 1u);
  ASSERT_EQ(complete[0].body.size(), 1u);
  EXPECT_EQ(complete[0].body[0].kind, Statement::Kind::break_loop);
  EXPECT_EQ(blocks.depth(), 0);
}

}  // namespace
}  // namespace vardex_test
