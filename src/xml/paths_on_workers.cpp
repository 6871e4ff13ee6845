#include "xml/paths_on_workers.h"

namespace vardex {

std::vector<const xmlNode*> firsts_of(const xmlNodeSet* nodes, const std::vector<Range>& ranges) {
  std::vector<const xmlNode*> firsts;
  firsts.reserve(ranges.size());
  for (const Range& range : ranges) firsts.push_back(nodes->nodeTab[range.begin]);
  return firsts;
}

void paths_on_workers(const std::vector<const xmlNode*>& firsts, NodePathMode mode,
                      const std::function<void(size_t, NodePathBuilder&)>& work) {
  // A single range starts at the selection's first node, where a builder
  // starts anyway: its start is not worked out.
  const std::vector<NodePathStart> starts =
      firsts.size() > 1 ? node_path_starts(firsts) : std::vector<NodePathStart>();
  run_on_workers(firsts.size(), [&](size_t part) {
    NodePathBuilder paths(mode);
    if (!starts.empty()) paths.start_at(starts[part]);
    work(part, paths);
  });
}

}  // namespace vardex
