// XMLnumWaveFmXPath: the tokens of the selected nodes read as numbers into
// W_xmlnumbers, each node's first point in W_xmlnumbernodes, the rules a
// token is read by, the count of tokens that are no numbers, and failures.
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

using Numbers = std::vector<double>;

const char kNumbersWave[] = "W_xmlnumbers";
const char kNodesWave[] = "W_xmlnumbernodes";
const char kFailureLine[] = "Vardex: Failure with XPath expression\r";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kHostCode = 77;  // any code of the host's is passed on unchanged

// Equal bit for bit, so -0 is not 0, but any NaN is NaN.
bool same_number(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string text_of(const Numbers& numbers) {
  std::string text = "{";
  for (const double number : numbers) text += " " + std::to_string(number);
  return text + " }";
}

// The wave `name` is a numeric wave of one dimension holding `expected`.
::testing::AssertionResult holds(const char* name, const Numbers& expected) {
  const xophost::Wave* wave = xophost::find_wave(name);
  if (wave == nullptr) return ::testing::AssertionFailure() << "no wave " << name;
  if (wave->type() != NT_FP64 || wave->dimensions()[1] != 0)
    return ::testing::AssertionFailure() << name << " is not a numeric wave of one dimension";
  const Numbers& held = wave->numbers();
  bool same = held.size() == expected.size();
  for (size_t i = 0; same && i < held.size(); ++i) same = same_number(held[i], expected[i]);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name << " holds " << text_of(held) << ", not " << text_of(expected);
}

std::string not_numbers_line(size_t notNumbers, size_t tokens) {
  return "XMLnumWaveFmXPath: " + std::to_string(notNumbers) + " of " + std::to_string(tokens) +
         (tokens == 1 ? " token" : " tokens") +
         (notNumbers == 1 ? " is not a number" : " are not numbers") + " (NaN in W_xmlnumbers)\r";
}

class NumWaveFromXPathTest : public ModuleTest {
 protected:
  CallOutcome numbers(Value fileID, Value xPath, Value namespaces = std::string(),
                      Value delimiter = std::string()) {
    return call("XMLnumWaveFmXPath", {fileID, xPath, namespaces, delimiter});
  }
};

// Each token alone in its node, split at ';' so that spaces stay in it.
TEST_F(NumWaveFromXPathTest, TokenRules) {
  const double denormalMin = std::numeric_limits<double>::denorm_min();
  const double largestDenormal = std::numeric_limits<double>::min() - denormalMin;
  const struct Case {
    const char* token;
    double value;
    bool number;
  } cases[] = {
      // Digits, a fraction, or both, with or without a sign.
      {"1", 1, true},
      {"-2.5", -2.5, true},
      {"+1", 1, true},
      {".5", 0.5, true},
      {"1.", 1, true},
      {"-.5", -0.5, true},
      {"007", 7, true},
      {"0", 0, true},
      {"-0", -0.0, true},
      {"+0.000", 0, true},
      // Exponents, either case, with or without a sign.
      {"6.02e23", 6.02e23, true},
      {"6.02E+23", 6.02e23, true},
      {"1e-7", 1e-7, true},
      {"-.5e1", -5, true},
      {"1E0", 1, true},
      // The special values, spelled as xs:double spells them.
      {"INF", kInf, true},
      {"+INF", kInf, true},
      {"-INF", -kInf, true},
      {"NaN", kNaN, true},
      // The nearest double, halfway cases to even.
      {"0.1", 0.1, true},
      {"9007199254740993", 9007199254740992.0, true},
      {"9007199254740995", 9007199254740996.0, true},
      {"1.7976931348623157e308", std::numeric_limits<double>::max(), true},
      // Beyond the largest double an infinity, below the smallest denormal a
      // zero, each of the token's sign; denormals kept.
      {"1.8e308", kInf, true},
      {"-1e309", -kInf, true},
      {"1e99999999999999999999", kInf, true},
      {"1e-400", 0, true},
      {"-1e-400", -0.0, true},
      {"2e-324", 0, true},
      {"4.9e-324", denormalMin, true},
      {"3e-324", denormalMin, true},
      {"1e-310", 1e-310, true},
      {"2.2250738585072009e-308", largestDenormal, true},
      {"0.000000000000000000000000000000000000000000001e-280", 0, true},
      // Whitespace around a token is dropped, as xs:double drops it.
      {" 1\t", 1, true},
      {"\n-INF ", -kInf, true},
      // Anything else is no number.
      {"abc", kNaN, false},
      {"1e", kNaN, false},
      {"e5", kNaN, false},
      {".", kNaN, false},
      {"-", kNaN, false},
      {"+-1", kNaN, false},
      {"1.2.3", kNaN, false},
      {"0x10", kNaN, false},
      {"1,5", kNaN, false},
      {"1 2", kNaN, false},
      {"1e5.0", kNaN, false},
      {"1d5", kNaN, false},
      {"1_000", kNaN, false},
      {"inf", kNaN, false},
      {"Inf", kNaN, false},
      {"Infinity", kNaN, false},
      {"nan", kNaN, false},
      {"-NaN", kNaN, false},
      {"+NaN", kNaN, false},
      {"\xef\xbc\x91", kNaN, false},  // a full-width 1
      {" ", kNaN, false},
  };
  std::string document = "<r>";
  Numbers expected;
  size_t notNumbers = 0;
  for (const Case& c : cases) {
    document += std::string("<t>") + c.token + "</t>";
    expected.push_back(c.value);
    if (!c.number) ++notNumbers;
  }
  const double fileID = open_xml(document + "</r>");
  const CallOutcome outcome = numbers(fileID, std::string("/r/t"), std::string(), std::string(";"));
  EXPECT_EQ(outcome.code, 0);
  EXPECT_EQ(number_of(outcome), static_cast<double>(std::size(cases)));
  const xophost::Wave* read = wave(kNumbersWave);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->numbers().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(same_number(read->numbers()[i], cases[i].value))
        << "\"" << cases[i].token << "\" read as " << read->numbers()[i];
  EXPECT_EQ(history(), std::vector<std::string>{not_numbers_line(notNumbers, std::size(cases))});
}

const char kExport[] =
    "<run xmlns:v=\"urn:v\">"
    "<X>400 401  402 403</X>"
    "<lines>1 2\n3\t4\n</lines>"
    "<v:Point n=\"1\"> <v:X>400</v:X> <v:Y>0.25</v:Y> </v:Point>"
    "<v:Point n=\"2\"> <v:X>401</v:X> <v:Y>0.5</v:Y> </v:Point>"
    "<v:Point n=\"3\"> <v:X>402</v:X> <v:Y>-1e-3</v:Y> </v:Point>"
    "<c>1.5,2.5, 3,,-4</c>"
    "<e/><e>   </e>"
    "</run>";

// Both common exports give one plain wave; W_xmlnumbernodes rebuilds the rows.
TEST_F(NumWaveFromXPathTest, NumbersOfEveryNodeInOneDimension) {
  const double fileID = open_xml(kExport);
  const std::string ns = "v=urn:v";
  const struct Case {
    const char* xPath;
    std::string delimiter;
    Numbers numbers;
    Numbers firstPoints;  // and the count last
  } cases[] = {
      // One node holding many tokens.
      {"/run/X", "", {400, 401, 402, 403}, {0, 4}},
      // Many nodes holding one token each.
      {"//v:Point/v:X", "", {400, 401, 402}, {0, 1, 2, 3}},
      {"//v:Point/@n", "", {1, 2, 3}, {0, 1, 2, 3}},
      // Rows of two values, node after node.
      {"//v:Point/*", "", {400, 0.25, 401, 0.5, 402, -1e-3}, {0, 1, 2, 3, 4, 5, 6}},
      // Content libxml2 puts together: the text of all an element holds.
      {"//v:Point", "", {400, 0.25, 401, 0.5, 402, -1e-3}, {0, 2, 4, 6}},
      // Every byte of the delimiter splits, as XMLWaveFmXPath splits.
      {"/run/c", ",", {1.5, 2.5, 3, -4}, {0, 4}},
      {"/run/lines", " \n\t", {1, 2, 3, 4}, {0, 4}},
      // Nodes without tokens start where the next one does.
      {"/run/e | /run/X", "", {400, 401, 402, 403}, {0, 4, 4, 4}},
      {"/run/e", "", {}, {0, 0, 0}},
      {"/run/nothing", "", {}, {0}},
      // A value that is not a node set selects no nodes.
      {"count(//v:Point)", "", {}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xPath);
    const CallOutcome outcome = numbers(fileID, std::string(c.xPath), ns, c.delimiter);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), static_cast<double>(c.numbers.size()));
    EXPECT_TRUE(holds(kNumbersWave, c.numbers));
    EXPECT_TRUE(holds(kNodesWave, c.firstPoints));
  }
  EXPECT_TRUE(history().empty());
  EXPECT_EQ(xophost::wave_names(), (std::vector<std::string>{kNodesWave, kNumbersWave}));
}

// Each wave is made once at its size and written in place: no host call per
// node or per token.
TEST_F(NumWaveFromXPathTest, EachWaveIsMadeOnceAtItsSize) {
  const double fileID = open_xml(kExport);
  const std::map<std::string, long> expected = {
      {"MDMakeWave", 2}, {"WaveData", 2}, {"WaveHandleModified", 2}, {"MDChangeWave", 0}};
  UnseenByHost unseen;
  std::map<std::string, long> counted, before;
  for (const auto& [name, count] : expected) {
    if (!unseen.sees(name)) continue;
    counted[name] = count;
    before[name] = xophost::call_count(name);
  }
  ASSERT_EQ(numbers(fileID, std::string("//v:Point/* | /run/X"), std::string("v=urn:v")).code, 0);
  std::map<std::string, long> made;
  for (const auto& [name, count] : before) made[name] = xophost::call_count(name) - count;
  EXPECT_EQ(made, counted);
  if (unseen) GTEST_SKIP() << unseen;
}

// Tokens that are no numbers are said once a call, in the history and in
// the reasons XMLlastErrors lists; a call without any leaves those reasons.
TEST_F(NumWaveFromXPathTest, TokensThatAreNoNumbersAreCountedOnce) {
  const std::string longToken(60, 'x');
  const std::string accented = std::string(39, 'x') + "\xc3\xa9";  // é across the 40th byte
  const double fileID = open_xml("<r><a>1 two 3 four</a><a>" + longToken + " 5</a><c>" + accented +
                                 "</c><b>6 7</b></r>");
  const struct Case {
    const char* xPath;
    std::vector<std::string> history;
    std::string reason;  // empty: the call keeps no reason
  } cases[] = {
      {"/r/a",
       {not_numbers_line(3, 6)},
       "3 of 6 tokens are not numbers (NaN in W_xmlnumbers); the first, at point 1: \"two\""},
      {"/r/a[2]",
       {not_numbers_line(1, 2)},
       "1 of 2 tokens is not a number (NaN in W_xmlnumbers); the first, at point 0: \"" +
           std::string(40, 'x') + "...\""},
      // The quote never cuts a character in two.
      {"/r/c",
       {not_numbers_line(1, 1)},
       "1 of 1 token is not a number (NaN in W_xmlnumbers); the first, at point 0: \"" +
           std::string(39, 'x') + "...\""},
      {"/r/b", {}, ""},
  };
  std::string kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xPath);
    xophost::clear_history();
    const CallOutcome outcome = numbers(fileID, std::string(c.xPath));
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(history(), c.history);
    if (!c.reason.empty()) kept = c.reason;
    ASSERT_EQ(number_of(call("XMLlastErrors", {})), 1);
    EXPECT_EQ(wave("W_xmlerrors")->cell(0, 4), kept);
    EXPECT_EQ(wave("W_xmlerrors")->cell(0, 3), "error");
  }
  EXPECT_TRUE(holds(kNumbersWave, Numbers{6, 7}));
}

// Failures before any wave is made leave the waves of the last call alone.
TEST_F(NumWaveFromXPathTest, FailuresThatLeaveTheWavesAsTheyWere) {
  const double fileID = open_xml(kExport);
  const Value text = std::string("/run/X");
  const Value none = std::string();
  const struct Case {
    const char* what;
    double fileID;  // -1: the open document
    Value xPath, namespaces, delimiter;
    int code;
    std::vector<std::string> history;
  } cases[] = {
      {"null xPath", -1, null_string, none, none, NULL_STRING_ARG, {}},
      {"null namespaces", -1, text, null_string, none, NULL_STRING_ARG, {}},
      {"null delimiter", 999, text, none, null_string, NULL_STRING_ARG, {}},
      {"unknown file ID", 999, text, none, none, 0, {"XMLnumWaveFmXPath: fileID isn't valid\r"}},
      {"no compile",
       -1,
       std::string("/run/["),
       none,
       none,
       0,
       {kFailureLine, "Invalid expression\r"}},
      {"namespace text", -1, text, std::string("abc"), none, 0, {kFailureLine}},
  };
  ASSERT_EQ(numbers(fileID, std::string("/run/c"), none, std::string(",")).code, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    const CallOutcome outcome =
        numbers(c.fileID == -1 ? fileID : c.fileID, c.xPath, c.namespaces, c.delimiter);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_EQ(history(), c.history);
    EXPECT_TRUE(holds(kNumbersWave, Numbers{1.5, 2.5, 3, -4}));
    EXPECT_TRUE(holds(kNodesWave, Numbers{0, 4}));
  }
}

TEST_F(NumWaveFromXPathTest, HostFailures) {
  const double fileID = open_xml(kExport);
  const struct Case {
    const char* operation;
    int nth;
    int code;
    Numbers nodes;
    Numbers numbers;
  } cases[] = {
      {"MDMakeWave", 1, kHostCode, {0, 4}, {1.5, 2.5, 3, -4}},
      // The first points are written before the numbers wave is made.
      {"MDMakeWave", 2, kHostCode, {0, 4, 6}, {1.5, 2.5, 3, -4}},
      {"MDMakeWave", 2, NOMEM, {0, 4, 6}, {1.5, 2.5, 3, -4}},
  };
  UnseenByHost unseen;
  for (const Case& c : cases) {
    if (!unseen.sees(c.operation)) continue;
    SCOPED_TRACE(std::string(c.operation) + " #" + std::to_string(c.nth));
    ASSERT_EQ(numbers(fileID, std::string("/run/c"), std::string(), std::string(",")).code, 0);
    xophost::fail_call(c.operation, c.nth, c.code);
    const CallOutcome outcome =
        numbers(fileID, std::string("/run/X | /run/c"), std::string(), std::string());
    xophost::clear_faults();
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_TRUE(holds(kNodesWave, c.nodes));
    EXPECT_TRUE(holds(kNumbersWave, c.numbers));
  }
  EXPECT_TRUE(history().empty());
  if (unseen) GTEST_SKIP() << unseen;
}

}  // namespace
}  // namespace vardex_test
