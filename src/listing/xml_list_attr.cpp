// XMLlistAttr: the attributes of the nodes an XPath expression selects, in
// M_listAttr.
#include <libxml/xpath.h>

#include <vector>

#include "host/XOP.h"
#include "host/parameter_blocks.h"
#include "host/text_wave.h"
#include "listing/attribute_value.h"
#include "listing/listing_rows.h"
#include "xml/node_set.h"
#include "xml/paths_on_workers.h"
#include "xpath/query_call.h"

namespace vardex {

namespace {

enum Column { path_column, name_column, value_column, column_count };

bool has_attributes(const xmlNode* node) {
  return node->type == XML_ELEMENT_NODE && node->properties != nullptr;
}

// One row per attribute of every element of nodes [begin, end).
size_t attribute_rows(const xmlNodeSet* nodes, const Range& range) {
  size_t rows = 0;
  for (size_t i = range.begin; i < range.end; ++i) {
    if (!has_attributes(nodes->nodeTab[i])) continue;
    for (const xmlAttr* attribute = nodes->nodeTab[i]->properties; attribute != nullptr;
         attribute = attribute->next)
      ++rows;
  }
  return rows;
}

// The rows of the elements of `range` of `nodes` into `out`.
void list_range(const xmlNodeSet* nodes, const Range& range, size_t rowCount,
                NodePathBuilder& paths, ListingPart& out) {
  out.reserve(rowCount);
  for (size_t i = range.begin; i < range.end && out.code() == 0; ++i) {
    const xmlNode* node = nodes->nodeTab[i];
    if (!has_attributes(node)) continue;
    // Every attribute row of one element shows the same path: built once, and
    // read from the builder, which keeps it until its next call.
    const auto path = paths.path(node);
    AttributeValues values(node);
    xml::String copy;
    for (const xmlAttr* attribute = node->properties; attribute != nullptr && out.code() == 0;
         attribute = attribute->next) {
      out.add_row();
      out.put(path_column, path ? *path : std::string_view());
      out.put(name_column, attribute->name);
      out.put(value_column, values.of(attribute, copy));
    }
  }
}

// Makes M_listAttr anew and fills it: the path of the element (as libxml2's
// xmlGetNodePath gives it), the attribute's local name and its value, for
// every attribute of every element of `nodes` (may be null), in node-set order
// and then stored order. A large selection is cut into ranges, each listed by
// a worker of its own into its own part of the rows. Returns 0 or the code of
// the first failure, which leaves the wave with no rows.
int list_attributes(const xmlNodeSet* nodes) {
  TextWave wave;
  if (const int code = wave.make("M_listAttr", 0, 0)) return code;

  const size_t count = node_count(nodes);
  const std::vector<Range> ranges = split_into(count, workers_for(count));
  std::vector<size_t> rowCounts;
  size_t total = 0;
  for (const Range& range : ranges) total += rowCounts.emplace_back(attribute_rows(nodes, range));
  ListingRows rows(wave, column_count, ranges.size());
  if (rows.size_for(total) != 0 || total == 0) return rows.finish();
  rows.fill([&] {
    paths_on_workers(firsts_of(nodes, ranges), NodePathMode::libxml2,
                     [&](size_t part, NodePathBuilder& paths) {
                       list_range(nodes, ranges[part], rowCounts[part], paths, rows.part(part));
                     });
  });
  return rows.finish();
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLlistAttr(XMLlistAttrStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const QuerySteps steps{nullptr,
                         [](xmlDoc*, xmlNodeSet* selection) { return list_attributes(selection); }};
  return run_query(p->fileID, xPath, namespaces, {}, steps);
}
