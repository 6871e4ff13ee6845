// XMLWaveFmXPath with its work cut over several workers gives both waves byte
// for byte as the calling thread alone does, on documents whose nodes differ
// in the ways the ranges meet: many siblings, deep chains, mixed content put
// together by libxml2, namespaces, and a few nodes of many tokens.
#include <array>
#include <string>
#include <vector>

#include "support/module_test.h"

namespace vardex_test {
namespace {

struct WaveState {
  std::array<CountInt, MAX_DIMENSIONS> dimensions{};
  std::vector<std::string> cells;
  bool operator==(const WaveState& other) const {
    return dimensions == other.dimensions && cells == other.cells;
  }
};

std::optional<WaveState> state_of(const char* name) {
  const xophost::Wave* wave = xophost::find_wave(name);
  if (wave == nullptr) return std::nullopt;
  return WaveState{wave->dimensions(), wave->cells_column_major()};
}

std::string flat(int elements) {
  std::string xml = "<r>";
  for (int i = 0; i < elements; ++i) {
    const std::string n = std::to_string(i);
    xml += "<e a=\"" + n + " x\">" + n + " " + n + "</e>";
  }
  return xml + "</r>";
}

// A chain of elements, each with text before and after its child, and
// siblings now and then, so paths climb and contents are put together.
std::string deep(int depth) {
  std::string xml;
  for (int i = 0; i < depth; ++i) {
    xml += "<d>t" + std::to_string(i) + " ";
    if (i % 7 == 0) xml += "<s>s" + std::to_string(i) + "</s>";
  }
  for (int i = depth - 1; i >= 0; --i) xml += " u" + std::to_string(i) + "</d>";
  return xml;
}

// Text children split by comments, CDATA and instructions.
std::string mixed(int elements) {
  std::string xml = "<r>";
  for (int i = 0; i < elements; ++i) {
    const std::string n = std::to_string(i);
    xml += "<m>a" + n + " <!--c " + n + "--> b<![CDATA[ c<" + n + "> ]]><?p " + n + "?> d</m>";
    if (i % 5 == 0) xml += "<m/>";
  }
  return xml + "</r>";
}

std::string namespaced(int elements) {
  std::string xml = "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\">";
  for (int i = 0; i < elements; ++i) {
    const std::string n = std::to_string(i);
    xml += i % 2 ? "<p:e p:a=\"" + n + "\">" + n + "</p:e>" : "<e>" + n + "</e>";
  }
  return xml + "</r>";
}

// Most nodes empty or of one token, a few of hundreds: the columns' row
// count is set by a node in one range and pads the columns of every other.
std::string many_tokens(int elements) {
  std::string xml = "<r>";
  for (int i = 0; i < elements; ++i) {
    xml += "<e>";
    if (i % 97 == 13) {
      for (int t = 0; t < 300 + i; ++t) xml += std::to_string(t) + " ";
    } else if (i % 3) {
      xml += "w" + std::to_string(i);
    }
    xml += "</e>";
  }
  return xml + "</r>";
}

class WaveOnWorkersTest : public ModuleTest {
 protected:
  // Both waves' states for `xPath` on `workers` workers.
  std::pair<std::optional<WaveState>, std::optional<WaveState>> waves(double fileID,
                                                                      const std::string& xPath,
                                                                      int workers) {
    const EnvironmentVariable asked("VARDEX_WORKERS", std::to_string(workers));
    const CallOutcome outcome =
        call("XMLWaveFmXPath", {fileID, xPath, std::string(), std::string(" ")});
    EXPECT_EQ(outcome.code, 0);
    return {state_of("W_xmlcontentnodes"), state_of("M_xmlcontent")};
  }
};

TEST_F(WaveOnWorkersTest, EveryWorkerCountGivesTheWavesOfOne) {
  const struct {
    const char* what;
    std::string xml;
    std::vector<std::string> xPaths;
  } documents[] = {
      {"flat", flat(1000), {"//e", "//@a", "//text()", "/r/e[position() mod 3 = 0]"}},
      {"deep", deep(200), {"//node()", "//d", "//text()"}},
      {"mixed", mixed(200), {"//node()", "//m", "//comment() | //processing-instruction()"}},
      {"namespaced",
       namespaced(400),
       {"//node() | //@*", "//*[local-name() = 'e']", "//namespace::*"}},
      {"many tokens", many_tokens(300), {"//e", "//e[position() > 290]"}},
  };
  for (const auto& document : documents) {
    const double fileID = open_xml(document.xml, std::string(document.what) + ".xml");
    for (const std::string& xPath : document.xPaths) {
      const auto one = waves(fileID, xPath, 1);
      ASSERT_TRUE(one.first && one.second);
      ASSERT_GT(one.first->cells.size(), 1u) << document.what << " " << xPath;
      for (const int workers : {2, 3, 8}) {
        SCOPED_TRACE(testing::Message() << document.what << " " << xPath << " on " << workers);
        const auto several = waves(fileID, xPath, workers);
        EXPECT_TRUE(several.first == one.first);
        EXPECT_TRUE(several.second == one.second);
      }
    }
  }
  EXPECT_TRUE(history().empty());
}

}  // namespace
}  // namespace vardex_test
