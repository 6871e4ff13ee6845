// XMLWaveFmXPath and the listings with their work cut over several workers
// give their waves byte for byte as the calling thread alone does, on
// documents whose nodes differ in the ways the ranges meet: many siblings,
// deep chains, mixed content put together by libxml2, namespaces, and a few
// nodes of many tokens.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/module_test.h"
#include "support/wave_state.h"

namespace vardex_test {
namespace {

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
    if (i % 7 == 0) xml += "<s k=\"" + std::to_string(i) + "\">s" + std::to_string(i) + "</s>";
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
    if (i % 5 == 0) xml += "<m q=\"" + n + "\"/>";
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
    xml += i % 4 ? "<e>" : "<e t=\"" + std::to_string(i) + "\">";
    if (i % 97 == 13) {
      for (int t = 0; t < 300 + i; ++t) xml += std::to_string(t) + " ";
    } else if (i % 3) {
      xml += "w" + std::to_string(i);
    }
    xml += "</e>";
  }
  return xml + "</r>";
}

struct Document {
  const char* what;
  std::string xml;
  std::vector<std::string> xPaths;
};

std::vector<Document> documents() {
  return {
      {"flat", flat(1000), {"//e", "//@a", "//text()", "/r/e[position() mod 3 = 0]"}},
      {"deep", deep(200), {"//node()", "//d", "//text()"}},
      {"mixed", mixed(200), {"//node()", "//m", "//comment() | //processing-instruction()"}},
      {"namespaced",
       namespaced(400),
       {"//node() | //@*", "//*[local-name() = 'e']", "//namespace::*"}},
      {"many tokens", many_tokens(300), {"//e", "//e[position() > 290]"}},
  };
}

// A call, its arguments for a document and an expression, and the waves it
// makes.
struct Listing {
  const char* function;
  bool takesXPath;
  std::vector<Value> (*args)(double fileID, const std::string& xPath);
  std::vector<const char*> waves;
};

const Listing kListings[] = {
    {"XMLWaveFmXPath",
     true,
     [](double id, const std::string& xPath) {
       return std::vector<Value>{id, xPath, std::string(), std::string(" ")};
     },
     {"W_xmlcontentnodes", "M_xmlcontent"}},
    {"XMLlistXPath",
     true,
     [](double id, const std::string& xPath) {
       return std::vector<Value>{id, xPath, std::string()};
     },
     {"M_listXPath"}},
    {"XMLlistAttr",
     true,
     [](double id, const std::string& xPath) {
       return std::vector<Value>{id, xPath, std::string()};
     },
     {"M_listAttr"}},
    {"XMLelemlist",
     false,
     [](double id, const std::string&) { return std::vector<Value>{id}; },
     {"W_ElementList"}},
};

class WaveOnWorkersTest : public ModuleTest {
 protected:
  // The states of the waves `listing` makes for `xPath` on `workers` workers.
  std::vector<std::optional<WaveState>> waves(const Listing& listing, double fileID,
                                              const std::string& xPath, int workers) {
    const EnvironmentVariable asked("VARDEX_WORKERS", std::to_string(workers));
    EXPECT_EQ(call(listing.function, listing.args(fileID, xPath)).code, 0);
    std::vector<std::optional<WaveState>> states;
    for (const char* wave : listing.waves) states.push_back(state_of(wave));
    return states;
  }
};

TEST_F(WaveOnWorkersTest, EveryWorkerCountGivesTheWavesOfOne) {
  for (const Document& document : documents()) {
    const double fileID = open_xml(document.xml, std::string(document.what) + ".xml");
    for (const Listing& listing : kListings) {
      // The element listing takes no expression: one round per document.
      const std::vector<std::string> xPaths =
          listing.takesXPath ? document.xPaths : std::vector<std::string>{""};
      // Not every expression selects elements with attributes, but some do.
      size_t mostCells = 0;
      for (const std::string& xPath : xPaths) {
        const auto one = waves(listing, fileID, xPath, 1);
        ASSERT_TRUE(one.front().has_value()) << listing.function;
        mostCells = std::max(mostCells, one.front()->cells.size());
        for (const int workers : {2, 3, 8}) {
          SCOPED_TRACE(testing::Message() << listing.function << " " << document.what << " "
                                          << xPath << " on " << workers);
          EXPECT_TRUE(waves(listing, fileID, xPath, workers) == one);
        }
      }
      EXPECT_GT(mostCells, 8u) << listing.function << " " << document.what;
    }
  }
  EXPECT_TRUE(history().empty());
}

}  // namespace
}  // namespace vardex_test
