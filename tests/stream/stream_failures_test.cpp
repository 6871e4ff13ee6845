// What the streaming functions give where they cannot stream: expressions no
// streaming pattern takes, expressions XPath refuses, null strings, files
// that cannot be read and documents malformed past their start.
#include <algorithm>

#include "host/error_codes.h"
#include "listing/listing_tables.h"
#include "support/test_system.h"

using namespace vardex;

namespace vardex_test {
namespace {

// Gives each test its own well-formed document at path_. A test may overwrite the file, since
// SetUp writes it again before the next one.
class StreamFailuresTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    path_ = temp_path("doc.xml");
    write_file(path_, "<r><a k='1'>2</a><a>3</a></r>");
  }
  std::string path_;
};

TEST_F(StreamFailuresTest, ExpressionsThatDoNotStreamNameTheirPart) {
  const struct {
    const char* expression;
    // The piece of the expression that the message must quote: for "//a | b" only "b", as "//a"
    // alone does stream, and for "/r/@k/x" the "/x" left over after the attribute step.
    const char* part;
  } cases[] = {
      {"//a[1]", "a[1]"},
      {"/r/a/text()", "text()"},
      {"a", "a"},
      {"//a | b", "b"},
      {"/r/@k/x", "/x"},
      {"count(//a)", "count(//a)"},
      {"/r/child::a", "child::a"},
      {"/r/.", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // The check at the end of the inner loop is for no waves at all, so waves left from before
    // have to go first.
    xophost::clear_data_folder();
    // Each streaming function is paired with the tree function its message must recommend.
    for (const auto& [function, tree] : {std::pair{"XMLstreamWaveFmXPath", "XMLWaveFmXPath"},
                                         std::pair{"XMLstreamNumWave", "XMLnumWaveFmXPath"}}) {
      xophost::clear_history();
      const CallOutcome outcome = call(function, {path_, c.expression, "", ""});
      // A refusal is no error of the call itself: the code stays 0, the result is -1 and the
      // reason stands in the history.
      EXPECT_EQ(outcome.code, 0);
      EXPECT_EQ(number_of(outcome), -1);
      // Comparing the whole history also shows that this one line is all that was printed.
      EXPECT_EQ(history(), std::vector<std::string>{std::string(function) + ": \"" + c.part +
                                                    "\" cannot be read as a stream; XMLopenFile "
                                                    "and " +
                                                    tree + " take the expression\r"});
      EXPECT_TRUE(xophost::wave_names().empty());
    }
  }
}

TEST_F(StreamFailuresTest, ExpressionsXPathRefusesFailAsOnAnOpenDocument) {
  // The first expression is broken XPath. The second is a good path whose namespace list "p" lacks
  // the "=" and URI of an entry such as "p=urn:p".
  for (const auto& [expression, namespaces] :
       std::vector<std::pair<std::string, std::string>>{{"//a[", ""}, {"//a", "p"}}) {
    SCOPED_TRACE(expression);
    xophost::clear_history();
    const CallOutcome outcome = call("XMLstreamWaveFmXPath", {path_, expression, namespaces, ""});
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), -1);
    // Stops the test here when nothing was printed, as the next line reads the first entry.
    ASSERT_FALSE(history().empty());
    EXPECT_EQ(history()[0], kXPathFailureLine);
  }
}

TEST_F(StreamFailuresTest, NullStringsAndUnreadableFiles) {
  for (const char* function : {"XMLstreamWaveFmXPath", "XMLstreamNumWave"}) {
    SCOPED_TRACE(function);
    // Puts the null in each of the four arguments in turn, the other three being good, so the code
    // can only come from that one.
    for (int null = 0; null < 4; ++null) {
      std::vector<Value> args = {path_, std::string("//a"), std::string(""), std::string("")};
      args[null] = null_string;
      EXPECT_EQ(call(function, args).code, NULL_STRING_ARG);
    }
  }
  // Drops whatever the calls above printed, since the history is compared whole below.
  xophost::clear_history();
  const CallOutcome missing = call("XMLstreamElemlist", {temp_path("none.xml")});
  EXPECT_EQ(missing.code, 0);
  EXPECT_EQ(number_of(missing), -1);
  EXPECT_EQ(history(),
            (std::vector<std::string>{
                "XMLstreamElemlist: File(path) to open doesn't exist, or file can't be opened\r",
                temp_path("none.xml") + ": " + kNoSuchFile + "\r"}));
}

// Malformed past the first batch: the reasons, and each wave already made is
// left with no points (the others are not made); malformed early: no wave at
// all. The same rule for the three functions, whose first batches come from
// rows (the element listing) or from tokens (the queries).
TEST_F(StreamFailuresTest, MalformedDocumentsGiveTheReasonsAndNoPoints) {
  std::string manyRows = "<r>";
  for (int i = 0; i < 200000; ++i) manyRows += "<aaaaaaaaaaaaaaaaaaaa/>";
  // Twenty tokens of 1 MiB make 20 MiB, more than the 16 MiB of one token batch, so a batch is in
  // the waves before the parser meets the error.
  std::string longTokens = "<r>";
  for (int i = 0; i < 20; ++i) longTokens += "<a>" + std::string(1 << 20, 'a') + "</a>";
  const struct {
    const char* function;
    std::vector<Value> args;
    std::string big;                     // past the first batch
    std::vector<const char*> madeEarly;  // the waves made by the first batch
  } cases[] = {
      {"XMLstreamElemlist", {path_}, manyRows, {"W_ElementList"}},
      {"XMLstreamWaveFmXPath",
       {path_, std::string("//a"), std::string(""), std::string("")},
       longTokens,
       {"M_xmlcontent"}},
      {"XMLstreamNumWave",
       {path_, std::string("//a"), std::string(""), std::string("")},
       longTokens,
       {"W_xmlnumbernodes", "W_xmlnumbers"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    // The first document fails at its mismatched end tag, near the start. The other one breaks off
    // inside a tag after all its content, so the rows or tokens before it have been read by then.
    for (const std::string& xml : {std::string("<r><a></b></r>"), c.big + "<broken"}) {
      // The short document has 14 characters and the big ones have millions, so the length tells
      // which case runs.
      const bool past = xml.size() > 1000;
      // The arguments hold only the path, so new content under the same name is enough to change
      // the case.
      write_file(path_, xml);
      xophost::clear_data_folder();
      xophost::clear_history();
      const CallOutcome outcome = call(c.function, c.args);
      EXPECT_EQ(outcome.code, 0);
      EXPECT_EQ(number_of(outcome), -1);
      ASSERT_GE(history().size(), 2u);
      EXPECT_EQ(history()[0], std::string(c.function) + ": XML file was not parseable\r");
      std::vector<std::string> expected;
      // For the early error the list stays empty, which demands that no wave was made.
      if (past) expected.assign(c.madeEarly.begin(), c.madeEarly.end());
      std::vector<std::string> names = xophost::wave_names();
      // Both lists are sorted because only the set of names counts, not the order in which the
      // waves were made.
      std::sort(names.begin(), names.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names, expected);
      for (const std::string& name : names) EXPECT_EQ(wave(name)->points(), 0) << name;
    }
  }
}

}  // namespace
}  // namespace vardex_test
