/* vardex_floor: one job per row of the benchmark (see floor.h).
 *
 *   vardex_floor open FILE              parse and free
 *   vardex_floor wave FILE XPATH        paths and tokens of the nodes, two blocks
 *   vardex_floor string FILE XPATH      the nodes' contents joined by spaces
 *   vardex_floor list-xpath FILE XPATH  path, namespace and name of every node
 *   vardex_floor list-attr FILE XPATH   path, name and value of every attribute
 *   vardex_floor elemlist FILE          path, namespace, attributes and name of
 *                                       every element
 *   vardex_floor dump FILE              the document indented, in pieces of 400
 *                                       bytes with carriage returns, to stdout
 *   vardex_floor save FILE COPY         the document indented over COPY, which
 *                                       is then read back, streaming
 *   vardex_floor validate FILE XSD      against a schema read on the call, every
 *                                       reason kept
 *   vardex_floor numbers FILE XPATH     every token of the nodes read as a number
 *   vardex_floor stream-elemlist FILE   elemlist's cells, the file read as a stream
 *   vardex_floor stream-wave FILE PATTERN
 *                                       wave's paths and tokens, the file read as a
 *                                       stream, the nodes a streaming pattern's
 *   vardex_floor stream-numbers FILE PATTERN
 *                                       numbers' job the same way, with each
 *                                       node's first number
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"

void* must(void* pointer) {
  if (pointer == NULL) {
    fputs("vardex_floor: out of memory\n", stderr);
    exit(1);
  }
  return pointer;
}

void block_init(struct block* block, size_t capacity) {
  block->capacity = capacity > 0 ? capacity : 64;
  block->bytes = must(malloc(block->capacity));
  block->size = 0;
}

void append(struct block* block, const char* text, size_t length) {
  if (block->size + length > block->capacity) {
    while (block->size + length > block->capacity) block->capacity *= 2;
    block->bytes = must(realloc(block->bytes, block->capacity));
  }
  memcpy(block->bytes + block->size, text, length);
  block->size += length;
}

void append_text(struct block* block, const xmlChar* text) {
  if (text != NULL) append(block, (const char*)text, strlen((const char*)text));
}

void column_init(struct column* column, size_t rows) {
  column->offsets = must(malloc((rows + 1) * sizeof *column->offsets));
  column->offsets[0] = 0;
  column->cells = 0;
  block_init(&column->texts, 16 * rows);
}

void column_put(struct column* column, const char* text, size_t length) {
  append(&column->texts, text, length);
  column->offsets[++column->cells] = (int64_t)column->texts.size;
}

void column_put_grow(struct column* column, const char* text, size_t length) {
  const size_t cells = column->cells + 1;
  if ((cells & (cells - 1)) == 0 && cells >= 16)
    column->offsets = must(realloc(column->offsets, (2 * cells + 1) * sizeof *column->offsets));
  column_put(column, text, length);
}

void column_free(struct column* column) {
  free(column->offsets);
  free(column->texts.bytes);
}

xmlDoc* parse(const char* file) {
  xmlDoc* doc = xmlReadFile(file, NULL, FLOOR_PARSE_OPTIONS);
  if (doc == NULL) {
    fprintf(stderr, "vardex_floor: %s does not parse\n", file);
    exit(1);
  }
  return doc;
}

void read_stream(const char* file, void (*visit)(xmlTextReader* reader, void* context),
                 void* context) {
  xmlTextReader* reader = xmlReaderForFile(file, NULL, FLOOR_PARSE_OPTIONS);
  int status = reader != NULL ? 1 : -1;
  while (status == 1 && (status = xmlTextReaderRead(reader)) == 1) visit(reader, context);
  xmlFreeTextReader(reader);
  if (status != 0) {
    fprintf(stderr, "vardex_floor: %s does not parse\n", file);
    exit(1);
  }
}

struct selection select_nodes(const char* file, const char* xpath) {
  struct selection selection = {parse(file), NULL, NULL, NULL, 0};
  selection.context = must(xmlXPathNewContext(selection.doc));
  selection.result = xmlXPathEvalExpression((const xmlChar*)xpath, selection.context);
  if (selection.result == NULL || selection.result->type != XPATH_NODESET) {
    fprintf(stderr, "vardex_floor: %s selects no node set\n", xpath);
    exit(1);
  }
  const xmlNodeSet* nodes = selection.result->nodesetval;
  if (nodes != NULL) {
    selection.nodes = nodes->nodeTab;
    selection.count = (size_t)nodes->nodeNr;
  }
  return selection;
}

void selection_free(struct selection* selection) {
  xmlXPathFreeObject(selection->result);
  xmlXPathFreeContext(selection->context);
  xmlFreeDoc(selection->doc);
}

int floor_open(const char* file) {
  xmlFreeDoc(parse(file));
  return 0;
}

int main(int argc, char** argv) {
  if (argc >= 3) {
    const char* job = argv[1];
    const char* file = argv[2];
    const char* argument = argc == 4 ? argv[3] : NULL;
    if (argc == 3 && strcmp(job, "open") == 0) return floor_open(file);
    if (argc == 3 && strcmp(job, "elemlist") == 0) return floor_elemlist(file);
    if (argc == 3 && strcmp(job, "dump") == 0) return floor_dump(file);
    if (argc == 3 && strcmp(job, "stream-elemlist") == 0) return floor_stream_elemlist(file);
    if (argument != NULL && strcmp(job, "stream-wave") == 0)
      return floor_stream_wave(file, argument);
    if (argument != NULL && strcmp(job, "stream-numbers") == 0)
      return floor_stream_numbers(file, argument);
    if (argument != NULL && strcmp(job, "wave") == 0) return floor_wave(file, argument);
    if (argument != NULL && strcmp(job, "string") == 0) return floor_string(file, argument);
    if (argument != NULL && strcmp(job, "list-xpath") == 0) return floor_list_xpath(file, argument);
    if (argument != NULL && strcmp(job, "list-attr") == 0) return floor_list_attr(file, argument);
    if (argument != NULL && strcmp(job, "save") == 0) return floor_save(file, argument);
    if (argument != NULL && strcmp(job, "validate") == 0) return floor_validate(file, argument);
    if (argument != NULL && strcmp(job, "numbers") == 0) return floor_numbers(file, argument);
  }
  fputs(
      "usage: vardex_floor open|wave|string|list-xpath|list-attr|elemlist|dump|save|validate|"
      "numbers|stream-elemlist|stream-wave|stream-numbers FILE [ARGUMENT]\n",
      stderr);
  return 2;
}
