// XMLlistXPath: the nodes an XPath expression selects, one row per node in
// M_listXPath: node path, namespace, name.
#include <vector>

#include "host/parameter_blocks.h"
#include "host/text_wave.h"
#include "listing/listing_rows.h"
#include "xml/node_set.h"
#include "xml/paths_on_workers.h"
#include "xpath/query_call.h"

namespace vardex {

namespace {

enum Column { path_column, namespace_column, name_column, column_count };

// The kinds whose record has a node's namespace link. The others share only
// the leading fields of a node: a namespace node is an xmlNs (its "name" would
// be its URI), a document an xmlDoc, declarations their own records.
bool has_namespace_link(xmlElementType kind) {
  switch (kind) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_ENTITY_REF_NODE:
    case XML_PI_NODE:
    case XML_COMMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
    case XML_XINCLUDE_START:
    case XML_XINCLUDE_END: return true;
    default: return false;
  }
}

// Columns 1 and 2 stay empty for a document or namespace node: neither carries
// an element's namespace link nor an element's name.
bool has_name(xmlElementType kind) {
  return kind != XML_NAMESPACE_DECL && kind != XML_DOCUMENT_NODE && kind != XML_HTML_DOCUMENT_NODE;
}

// One row per node; a large selection is cut into ranges, each listed by a
// worker of its own into its own part of the rows.
int write_rows(TextWave& wave, const xmlNodeSet* nodes) {
  const size_t count = node_count(nodes);
  const std::vector<Range> ranges = split_into(count, workers_for(count));
  ListingRows rows(wave, column_count, ranges.size());
  if (rows.size_for(count) != 0 || count == 0) return rows.finish();
  rows.fill([&] {
    paths_on_workers(
        firsts_of(nodes, ranges), NodePathMode::listing, [&](size_t part, NodePathBuilder& paths) {
          ListingPart& out = rows.part(part);
          out.reserve(ranges[part].end - ranges[part].begin);
          for (size_t i = ranges[part].begin; i < ranges[part].end && out.code() == 0; ++i) {
            const xmlNode* node = nodes->nodeTab[i];
            const auto path = paths.path(node);
            out.add_row();
            out.put(path_column, path ? *path : std::string_view());
            if (has_namespace_link(node->type)) out.put_namespace(namespace_column, node->ns);
            if (has_name(node->type)) out.put(name_column, node->name);
          }
        });
  });
  return rows.finish();
}

int list_xpath(const xmlNodeSet* nodes) {
  TextWave wave;
  if (const int code = wave.make("M_listXPath", 0, column_count)) return code;
  return write_rows(wave, nodes);
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLlistXPath(XMLlistXpathStruct* p) {
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const QuerySteps steps{nullptr,
                         [](xmlDoc*, xmlNodeSet* selection) { return list_xpath(selection); }};
  return run_query(p->fileID, xPath, namespaces, {}, steps);
}
