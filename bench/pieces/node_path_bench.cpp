// Node paths for n sibling elements: the path builder against calling
// libxml2's xmlGetNodePath once per node, which counts the preceding siblings
// of every node anew (O(n^2) in all).
//
//   node_path_bench [n ...]     default: 10000 100000 1000000
//
// For n above 100000 xmlGetNodePath is timed on an even sample of 2000 nodes
// and its total extrapolated (marked "est.").
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "xml/node_path.h"

using namespace vardex;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One builder serves the whole pass, so its construction is timed and whatever it keeps from one
// node can help with the next. The summed length gives main a figure to check against libxml2's.
size_t builder_pass(NodePathMode mode, const std::vector<xmlNode*>& nodes) {
  NodePathBuilder builder(mode);
  size_t bytes = 0;
  for (const xmlNode* node : nodes) bytes += builder.path(node)->size();
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};

  std::printf("%10s %14s %14s %14s %18s\n", "siblings", "builder (s)", "shuffled (s)",
              "listing (s)", "xmlGetNodePath (s)");
  for (const long n : sizes) {
    std::string text = "<root>";
    for (long i = 0; i < n; ++i) text += "<item/>";
    text += "</root>";
    // XML_PARSE_HUGE lifts the parser's built-in limits. The length is passed as an int: a million
    // siblings take 7,000,013 bytes.
    const xml::Doc doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), "bench.xml",
                                     nullptr, XML_PARSE_NONET | XML_PARSE_HUGE));
    if (!doc) return 1;
    std::vector<xmlNode*> nodes;
    // The text has no white space between tags, so the root's children are exactly the n items, in
    // document order.
    for (xmlNode* child = xmlDocGetRootElement(doc.get())->children; child; child = child->next) {
      nodes.push_back(child);
    }
    std::vector<xmlNode*> shuffled = nodes;
    // The fixed seed repeats the same order on each run. This pass shows what the builder costs
    // when successive nodes are not neighbours.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1));

    auto start = std::chrono::steady_clock::now();
    const size_t bytes = builder_pass(NodePathMode::libxml2, nodes);
    const double builder = seconds_since(start);
    start = std::chrono::steady_clock::now();
    builder_pass(NodePathMode::libxml2, shuffled);
    const double shuffledTime = seconds_since(start);
    start = std::chrono::steady_clock::now();
    builder_pass(NodePathMode::listing, nodes);
    const double listing = seconds_since(start);

    const bool sampled = n > 100000;
    // For 1,000,000 nodes the step is 500, which asks for nodes 0, 500, 1000 and so on. The spread
    // must be even because a node's cost grows with the number of siblings before it.
    const size_t step = sampled ? nodes.size() / 2000 : 1;
    size_t asked = 0;
    size_t libxml2Bytes = 0;
    start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < nodes.size(); i += step, ++asked) {
      xmlChar* path = xmlGetNodePath(nodes[i]);
      libxml2Bytes += xmlStrlen(path);
      // xmlGetNodePath allocates each string and leaves it to the caller to free, so that cost is
      // part of its time.
      xmlFree(path);
    }
    // Scales the sample up to all nodes: 0.4 s for 2000 of 1,000,000 becomes 200 s. Without
    // sampling the factor is 1.
    const double libxml2 = seconds_since(start) * double(nodes.size()) / double(asked);
    // The totals are comparable only when every node was asked for. A difference is reported but
    // does not change the exit status.
    if (!sampled && libxml2Bytes != bytes) std::fprintf(stderr, "paths differ in length\n");

    std::printf("%10ld %14.3f %14.3f %14.3f %14.3f%s\n", n, builder, shuffledTime, listing, libxml2,
                sampled ? " est." : "");
  }
  return 0;
}
