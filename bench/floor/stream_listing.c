/* XMLstreamElemlist's job: elemlist's four cells of every element, the file
 * read as a stream without its tree, into columns that grow as the rows
 * come (their count is not known beforehand). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"

/* Handles the reader's events one at a time, opening a path level and writing one row at each
   element's start and closing the level at its end. The path column is also handed to the path
   builder, which may still change rows already written there, and its cell count serves as the
   current row number. */
enum { path_cells, namespace_cells, attribute_cells, name_cells, cell_columns };

struct element_rows {
  struct column columns[cell_columns];
  struct stream_paths* paths;
  struct block scratch;
};

static void put_scratch(struct column* column, const struct block* scratch) {
  column_put_grow(column, scratch->bytes, scratch->size);
}

static void visit_element(xmlTextReader* reader, void* context) {
  struct element_rows* rows = context;
  struct column* columns = rows->columns;
  switch (xmlTextReaderNodeType(reader)) {
    case XML_READER_TYPE_ELEMENT: {
      const xmlNode* element = xmlTextReaderCurrentNode(reader);
      /* Opening comes before the path is put, because the builder takes the column's present cell
         count as this element's row. */
      stream_paths_open(rows->paths, element, &columns[path_cells]);
      size_t length;
      const char* path = stream_path(rows->paths, NULL, &length);
      column_put_grow(&columns[path_cells], path, length);
      namespace_text(element->ns, &rows->scratch);
      put_scratch(&columns[namespace_cells], &rows->scratch);
      attributes_text(element, &rows->scratch);
      put_scratch(&columns[attribute_cells], &rows->scratch);
      const char* name = (const char*)element->name;
      column_put_grow(&columns[name_cells], name, strlen(name));
      /* The reader reports no end event for an element written as <a/>, so its level is closed
         here; otherwise later elements would appear to lie inside it. */
      if (xmlTextReaderIsEmptyElement(reader))
        stream_paths_close(rows->paths, columns[path_cells].cells);
      break;
    }
    case XML_READER_TYPE_END_ELEMENT:
      stream_paths_close(rows->paths, columns[path_cells].cells);
      break;
    default: break;
  }
}

int floor_stream_elemlist(const char* file) {
  struct element_rows rows;
  /* 1024 is only a starting size, since the cells are put with the growing variant. */
  for (int i = 0; i < cell_columns; ++i) column_init(&rows.columns[i], 1024);
  rows.paths = stream_paths_new();
  block_init(&rows.scratch, 256);
  read_stream(file, visit_element, &rows);
  printf("%zu rows\n", rows.columns[path_cells].cells);
  free(rows.scratch.bytes);
  stream_paths_free(rows.paths);
  for (int i = 0; i < cell_columns; ++i) column_free(&rows.columns[i]);
  return 0;
}
