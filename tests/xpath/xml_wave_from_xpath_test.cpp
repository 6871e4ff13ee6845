// XMLWaveFmXPath: node paths in W_xmlcontentnodes, tokens in M_xmlcontent
// (one column per node), the delimiter rules, and the state both waves are
// left in by every way the call can fail.
#include <algorithm>
#include <array>
#include <map>

#include "host/error_codes.h"
#include "support/module_test.h"
#include "support/wave_state.h"

using namespace vardex;

namespace vardex_test {
namespace {

using Column = std::vector<std::string>;

const char kFailureLine[] = "Vardex: Failure with XPath expression\r";
const char kNodesWave[] = "W_xmlcontentnodes";
const char kContentWave[] = "M_xmlcontent";
constexpr int kHostCode = 77;  // any code of the host's is passed on unchanged

const char kDocument[] =
    "<r xmlns:p=\"urn:p\">"
    "<v>1 2 3</v><v>4 5</v>"
    "<t>1&#9;2 3&#10;4</t>"
    "<d>a, b,,c  d;e</d>"
    "<c k=\"x y\"/><c k=\"z\"/>"
    "<e/><e>   </e>"
    "<p:n>n1</p:n><p:n>n2</p:n>"
    "<u>caf\xc3\xa9 \xe2\x82\xac</u>"
    "<m>a <b>b c</b> d</m>"
    "</r>";

// The state XMLWaveFmXPath leaves for `paths` and the tokens of each node.
WaveState nodes_state(const Column& paths) { return {{CountInt(paths.size()), 0, 0, 0}, paths}; }
WaveState content_state(const std::vector<Column>& columns) {
  size_t rows = 0;
  for (const Column& column : columns) rows = std::max(rows, column.size());
  WaveState state{{CountInt(rows), CountInt(columns.size()), 0, 0}, {}};
  for (const Column& column : columns) {
    for (size_t row = 0; row < rows; ++row)
      state.cells.push_back(row < column.size() ? column[row] : "");
  }
  return state;
}

class WaveFromXPathTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    fileID_ = open_xml(kDocument);
  }
  CallOutcome wave_of(Value fileID, Value xPath, Value namespaces = std::string(),
                      Value delimiter = std::string()) {
    return call("XMLWaveFmXPath", {fileID, xPath, namespaces, delimiter});
  }
  CallOutcome wave_of(const char* xPath) { return wave_of(fileID_, std::string(xPath)); }
  double fileID_ = -1;
};

TEST_F(WaveFromXPathTest, PathsAndTokensOfTheSelectedNodes) {
  struct Case {
    const char* xPath;
    std::string namespaces;
    std::string delimiter;
    Column paths;
    std::vector<Column> columns;
  } cases[] = {
      // A shorter column is padded with empty cells.
      {"/r/v", "", "", {"/r/v[1]", "/r/v[2]"}, {{"1", "2", "3"}, {"4", "5"}}},
      // The default delimiter is a space alone: tabs and line feeds stay.
      {"/r/t", "", "", {"/r/t"}, {{"1\t2", "3\n4"}}},
      // Every byte of the set splits; runs of them are one separator.
      {"/r/d", "", ", ", {"/r/d"}, {{"a", "b", "c", "d;e"}}},
      // The set ends at its first NUL byte; an empty set is a space.
      {"/r/d", "", std::string(",\0 ", 3), {"/r/d"}, {{"a", " b", "c  d;e"}}},
      {"/r/d", "", std::string("\0,", 2), {"/r/d"}, {{"a,", "b,,c", "d;e"}}},
      {"/r/c/@k", "", "", {"/r/c[1]/@k", "/r/c[2]/@k"}, {{"x", "y"}, {"z"}}},
      {"/r/v/text()", "", "", {"/r/v[1]/text()", "/r/v[2]/text()"}, {{"1", "2", "3"}, {"4", "5"}}},
      {"//q:n", "q=urn:p", "", {"/r/p:n[1]", "/r/p:n[2]"}, {{"n1"}, {"n2"}}},
      // A namespace node has no path; its content is its URI.
      {"/r/namespace::p", "", "", {""}, {{"urn:p"}}},
      {"/r/u", "", "", {"/r/u"}, {{"caf\xc3\xa9", "\xe2\x82\xac"}}},
      // Contents put together by libxml2 (the empty e, m's three text nodes)
      // among contents the tree holds in one piece (v, b), each in its column.
      {"/r/v | /r/e[1] | /r/m | /r/m/b",
       "",
       "",
       {"/r/v[1]", "/r/v[2]", "/r/e[1]", "/r/m", "/r/m/b"},
       {{"1", "2", "3"}, {"4", "5"}, {}, {"a", "b", "c", "d"}, {"b", "c"}}},
      // Nodes without tokens: no rows, one column each.
      {"/r/e", "", "", {"/r/e[1]", "/r/e[2]"}, {{}, {}}},
      {"/r/nothing", "", "", {}, {}},
      {"count(/r/v)", "", "", {}, {}},
      {"string(/r/v)", "", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xPath);
    const CallOutcome outcome = wave_of(fileID_, std::string(c.xPath), c.namespaces, c.delimiter);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), 0);
    EXPECT_EQ(state_of(kNodesWave), nodes_state(c.paths));
    EXPECT_EQ(state_of(kContentWave), content_state(c.columns));
  }
  EXPECT_TRUE(history().empty());
}

// The paths and the tokens each go to their wave as one text block sized
// once, with no call per cell; the host accepts a block only when its last
// offset is its size, and the cells above show every offset in between.
TEST_F(WaveFromXPathTest, EachWaveIsWrittenAsOneBlock) {
  const std::map<std::string, long> expected = {
      {"MDSetTextWavePointValue", 0}, {"PutCStringInHandle", 0}, {"GetTextWaveData", 2},
      {"WMSetHandleSize", 2},         {"SetTextWaveData", 2},    {"MDMakeWave", 2}};
  UnseenByHost unseen;
  std::map<std::string, long> counted, before;
  for (const auto& [name, count] : expected) {
    if (!unseen.sees(name)) continue;
    counted[name] = count;
    before[name] = xophost::call_count(name);
  }
  ASSERT_EQ(wave_of("/r/v | /r/c/@k").code, 0);
  std::map<std::string, long> made;
  for (const auto& [name, count] : before) made[name] = xophost::call_count(name) - count;
  EXPECT_EQ(made, counted);
  if (unseen) GTEST_SKIP() << unseen;
}

TEST_F(WaveFromXPathTest, EachCallReplacesBothWaves) {
  ASSERT_EQ(wave_of("/r/d").code, 0);
  ASSERT_EQ(wave_of("/r/c/@k").code, 0);
  EXPECT_EQ(state_of(kNodesWave), nodes_state({"/r/c[1]/@k", "/r/c[2]/@k"}));
  EXPECT_EQ(state_of(kContentWave), content_state({{"x", "y"}, {"z"}}));
  EXPECT_EQ(xophost::wave_names(), (std::vector<std::string>{kNodesWave, kContentWave}));
}

// Failures before any wave is made leave both waves of the last call alone.
TEST_F(WaveFromXPathTest, FailuresThatLeaveTheWavesAsTheyWere) {
  const Value text = std::string("/r/v");
  const Value none = std::string();
  struct Case {
    const char* what;
    double fileID;  // -1: the open document
    Value xPath, namespaces, delimiter;
    int code;
    std::vector<std::string> history;
  } cases[] = {
      {"null xPath", -1, null_string, text, text, NULL_STRING_ARG, {}},
      {"null namespaces", -1, text, null_string, text, NULL_STRING_ARG, {}},
      {"null delimiter", 999, text, text, null_string, NULL_STRING_ARG, {}},
      {"unknown file ID", 999, text, text, text, 0, {"XMLwavefmXPath: fileID isn't valid\r"}},
      {"no compile",
       -1,
       std::string("/r/["),
       none,
       text,
       0,
       {kFailureLine, "Invalid expression\r"}},
      {"no evaluation",
       -1,
       std::string("nosuchfunction()"),
       none,
       text,
       0,
       {kFailureLine, "Unregistered function: nosuchfunction\r"}},
      {"namespace text", -1, text, std::string("abc"), text, 0, {kFailureLine}},
  };
  ASSERT_EQ(wave_of("/r/t").code, 0);
  const std::optional<WaveState> nodes = state_of(kNodesWave);
  const std::optional<WaveState> content = state_of(kContentWave);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    const CallOutcome outcome =
        wave_of(c.fileID == -1 ? fileID_ : c.fileID, c.xPath, c.namespaces, c.delimiter);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_EQ(history(), c.history);
    EXPECT_EQ(state_of(kNodesWave), nodes);
    EXPECT_EQ(state_of(kContentWave), content);
  }
}

TEST_F(WaveFromXPathTest, HostFailures) {
  const WaveState earlierNodes = nodes_state({"/r/t"});
  const WaveState earlierContent = content_state({{"1\t2", "3\n4"}});
  const WaveState allPaths = nodes_state({"/r/v[1]", "/r/v[2]"});
  const WaveState noPaths = nodes_state({"", ""});
  const WaveState emptyContent = content_state({{"", "", ""}, {"", "", ""}});
  struct Case {
    const char* operation;
    int nth;
    int code;
    WaveState nodes;
    WaveState content;
  } cases[] = {
      {"MDMakeWave", 1, kHostCode, earlierNodes, earlierContent},
      // The paths' block is all or nothing: its failures leave no path.
      {"GetTextWaveData", 1, kHostCode, noPaths, earlierContent},
      {"WMSetHandleSize", 1, NOMEM, noPaths, earlierContent},
      {"SetTextWaveData", 1, kHostCode, noPaths, earlierContent},
      {"MDMakeWave", 2, kHostCode, allPaths, earlierContent},
      {"GetTextWaveData", 2, kHostCode, allPaths, emptyContent},
      {"WMSetHandleSize", 2, NOMEM, allPaths, emptyContent},
      {"SetTextWaveData", 2, kHostCode, allPaths, emptyContent},
  };
  UnseenByHost unseen;
  for (const Case& c : cases) {
    if (!unseen.sees(c.operation)) continue;
    SCOPED_TRACE(std::string(c.operation) + " #" + std::to_string(c.nth));
    ASSERT_EQ(wave_of("/r/t").code, 0);
    xophost::fail_call(c.operation, c.nth, c.code);
    const CallOutcome outcome = wave_of("/r/v");
    xophost::clear_faults();
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(number_of(outcome), -1);
    EXPECT_EQ(state_of(kNodesWave), c.nodes);
    EXPECT_EQ(state_of(kContentWave), c.content);
  }
  EXPECT_TRUE(history().empty());
  if (unseen) GTEST_SKIP() << unseen;
}

}  // namespace
}  // namespace vardex_test
