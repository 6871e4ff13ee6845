// The node paths of a large selection, built on several workers at once: the
// nodes cut into ranges, each range's paths made by a builder of its own that
// starts at the range's first node with the sibling counts the ranges before
// it leave, so every worker gives the paths one builder asked every node
// would give.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "xml/node_path.h"
#include "xml/worker_ranges.h"

namespace vardex {

// The first node of each of `ranges` of `nodes`.
std::vector<const xmlNode*> firsts_of(const xmlNodeSet* nodes, const std::vector<Range>& ranges);

// Runs work(part, paths) for each range whose first node is firsts[part]
// (nodes of one document in document order, each range's nodes asked of its
// builder in document order from there), on a worker each
// (run_on_workers): `paths` is the range's builder in `mode`. Rethrows the
// first exception a range threw, once all are done.
void paths_on_workers(const std::vector<const xmlNode*>& firsts, NodePathMode mode,
                      const std::function<void(size_t, NodePathBuilder&)>& work);

}  // namespace vardex
