// XMLstreamElemlist: W_ElementList as XMLelemlist gives it for the document
// in a file, read as a stream without its tree, in memory that does not grow
// with the document. The result is the count of elements.
#include <libxml/xmlreader.h>

#include "host/parameter_blocks.h"
#include "host/streamed_rows.h"
#include "host/string_arg.h"
#include "listing/attribute_value.h"
#include "store/streamed_read.h"
#include "xml/stream_paths.h"

namespace vardex {

namespace {

enum Column { path_column, namespace_column, attributes_column, name_column, column_count };

// The cells XMLelemlist writes for `element`, but for its path.
void fill_cells(const xmlNode* element, std::string* cells) {
  const auto text = [](const xmlChar* bytes) { return reinterpret_cast<const char*>(bytes); };
  cells[name_column] = text(element->name);
  if (const xmlNs* ns = element->ns; ns != nullptr && ns->href != nullptr) {
    if (ns->prefix != nullptr && ns->prefix[0] != '\0') {
      cells[namespace_column] = text(ns->prefix);
      cells[namespace_column] += '=';
    }
    cells[namespace_column] += text(ns->href);
  }
  std::string& attributes = cells[attributes_column];
  AttributeValues values(element);
  xml::String copy;
  for (const xmlAttr* attribute = element->properties; attribute != nullptr;
       attribute = attribute->next) {
    attributes += text(attribute->name);
    attributes += ':';
    if (const xmlChar* value = values.of(attribute, copy)) attributes += text(value);
    attributes += ';';
  }
}

class ElementRows {
 public:
  ElementRows() : rows_("W_ElementList", column_count, listing_length) {}

  int visit(xmlTextReader* reader) {
    switch (xmlTextReaderNodeType(reader)) {
      case XML_READER_TYPE_ELEMENT: {
        const xmlNode* element = xmlTextReaderCurrentNode(reader);
        for (const PathCorrection& correction : paths_.open(element, rows_.rows())) {
          if (const int code =
                  rows_.correct(correction.firstRow, correction.endRow, correction.offset))
            return code;
        }
        std::string* cells = rows_.add_row();
        cells[path_column] = paths_.path();
        fill_cells(element, cells);
        if (xmlTextReaderIsEmptyElement(reader)) paths_.close(rows_.rows());
        return rows_.flush_when_full();
      }
      case XML_READER_TYPE_END_ELEMENT: paths_.close(rows_.rows()); return 0;
      default: return 0;
    }
  }

  StreamedRows& rows() { return rows_; }

 private:
  StreamedRows rows_;
  StreamPaths paths_{NodePathMode::listing};
};

int list_streamed(XMLstreamElemlistStruct* p) {
  const StringArg fileName(p->fileName);
  ElementRows elements;
  bool whole = false;
  // A row an element: the wave is made for the elements the file likely holds.
  const int code = read_streamed(
      fileName.handle(), "XMLstreamElemlist",
      [&elements](xmlTextReader* reader) { return elements.visit(reader); }, &whole,
      [&elements](size_t count) { elements.rows().expect(count); });
  if (code != 0 || !whole) {
    elements.rows().discard();
    return code;
  }
  if (const int finished = elements.rows().finish()) return finished;
  p->result = static_cast<double>(elements.rows().rows());
  return 0;
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int XMLstreamElemlist(XMLstreamElemlistStruct* p) { return list_streamed(p); }
