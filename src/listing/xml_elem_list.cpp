// XMLelemlist: every element of a document, one row per element in document
// order, in W_ElementList.
#include <libxml/tree.h>

#include <vector>

#include "host/XOP.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/text_wave.h"
#include "listing/attribute_value.h"
#include "listing/listing_rows.h"
#include "store/registry.h"
#include "xml/element_walk.h"
#include "xml/paths_on_workers.h"

namespace vardex {

namespace {

enum Column { path_column, namespace_column, attributes_column, name_column, column_count };

int list_element(const xmlNode* element, ListingPart& rows, NodePathBuilder& paths) {
  const auto path = paths.path(element);
  rows.add_row();
  rows.put(path_column, path ? *path : std::string_view());
  rows.put(name_column, element->name);
  rows.put_namespace(namespace_column, element->ns);

  return rows.put_composed(attributes_column, [element](CellRun& cell) {
    AttributeValues values(element);
    xml::String copy;
    for (const xmlAttr* attribute = element->properties; attribute != nullptr;
         attribute = attribute->next) {
      cell.append(text_of(attribute->name));
      cell.append(':');
      cell.append(text_of(values.of(attribute, copy)));
      cell.append(';');
    }
  });
}

// The first element of each of `ranges` of the elements walked from `first`,
// found by a walk that stops at the last of them.
std::vector<const xmlNode*> range_firsts(const xmlNode* first, const std::vector<Range>& ranges) {
  std::vector<const xmlNode*> firsts;
  firsts.reserve(ranges.size());
  size_t index = 0;
  walk_elements(first, [&](const xmlNode* element) {
    if (index++ != ranges[firsts.size()].begin) return 0;
    firsts.push_back(element);
    return firsts.size() == ranges.size() ? 1 : 0;
  });
  return firsts;
}

// Adds a row to `wave` for `first`, for each element sibling after it and for
// all their element descendants, in document order: node path, namespace
// ("prefix=URI" or the URI alone), attributes ("name:value;" each) and local
// name. The walk is made once to count the rows so the wave is sized once;
// a large document's elements are then cut into ranges of neighbours, found
// by a walk up to the last range's first element, and each range walked and
// listed by a worker of its own into its own part of the rows. Returns 0, or
// the code of the first failure, which leaves the wave with no rows.
int fill_element_names(const xmlNode* first, TextWave& wave) {
  size_t elements = 0;
  walk_elements(first, [&](const xmlNode*) {
    ++elements;
    return 0;
  });
  const std::vector<Range> ranges = split_into(elements, workers_for(elements));
  ListingRows rows(wave, column_count, ranges.size());
  if (rows.size_for(elements) != 0 || elements == 0) return rows.finish();
  rows.fill([&] {
    const std::vector<const xmlNode*> firsts =
        ranges.size() > 1 ? range_firsts(first, ranges) : std::vector<const xmlNode*>{first};
    paths_on_workers(firsts, NodePathMode::listing, [&](size_t part, NodePathBuilder& paths) {
      ListingPart& out = rows.part(part);
      out.reserve(ranges[part].end - ranges[part].begin);
      walk_elements_from(firsts[part], ranges[part].end - ranges[part].begin,
                         [&](const xmlNode* element) { return list_element(element, out, paths); });
    });
  });
  return rows.finish();
}

int list_elements(double fileID) {
  const OpenDocument* document = document_of(fileID);
  if (document == nullptr) return FILEID_NOT_VALID;
  const xmlNode* root = xmlDocGetRootElement(document->doc());
  TextWave wave;
  if (const int code = wave.make("W_ElementList", 0, 0)) return code;
  return fill_element_names(root, wave);
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLelemlist(XMLelemlistStruct* p) { return list_elements(p->fileID); }
