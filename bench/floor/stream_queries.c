/* XMLstreamWaveFmXPath's and XMLstreamNumWave's jobs: the file read as a
 * stream without its tree, the nodes those of a streaming pattern (libxml2's
 * xmlPattern, as the module selects them), each node's text gathered while
 * it is open and handed on in document order once no selected node is open:
 * a node inside another is known before the outer one's text is whole. */
#include <libxml/pattern.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"

struct gathered {
  struct block text;
};

struct open_node {
  int depth;
  size_t slot;
};

struct streamed_query {
  xmlPattern* pattern;
  xmlStreamCtxt* stream;
  /* The selected nodes not yet handed on, in document order, and the open
   * ones among them. */
  struct gathered* slots;
  size_t slotCount, slotCapacity;
  struct open_node* open;
  size_t openCount, openCapacity;
  int depth;
  struct stream_paths* paths; /* NULL: no paths wanted */
  struct column pathCells;
  void (*take)(void* job, const char* text, size_t length);
  void* job;
};

static void query_init(struct streamed_query* query, const char* expression) {
  memset(query, 0, sizeof *query);
  query->pattern = xmlPatterncompile((const xmlChar*)expression, NULL, XML_PATTERN_XPATH, NULL);
  if (query->pattern == NULL || xmlPatternStreamable(query->pattern) != 1 ||
      (query->stream = xmlPatternGetStreamCtxt(query->pattern)) == NULL ||
      xmlStreamPush(query->stream, NULL, NULL) < 0) {
    fprintf(stderr, "vardex_floor: %s does not stream\n", expression);
    exit(1);
  }
}

static void query_free(struct streamed_query* query) {
  for (size_t i = 0; i < query->slotCapacity; ++i) free(query->slots[i].text.bytes);
  free(query->slots);
  free(query->open);
  if (query->paths != NULL) {
    stream_paths_free(query->paths);
    column_free(&query->pathCells);
  }
  xmlFreeStreamCtxt(query->stream);
  xmlFreePattern(query->pattern);
}

/* A slot for the next selected node; the slots keep their bytes for reuse. */
static struct gathered* new_slot(struct streamed_query* query) {
  if (query->slotCount == query->slotCapacity) {
    const size_t capacity = query->slotCapacity > 0 ? 2 * query->slotCapacity : 16;
    query->slots = must(realloc(query->slots, capacity * sizeof *query->slots));
    for (size_t i = query->slotCapacity; i < capacity; ++i) block_init(&query->slots[i].text, 64);
    query->slotCapacity = capacity;
  }
  struct gathered* slot = &query->slots[query->slotCount++];
  slot->text.size = 0;
  return slot;
}

static void hand_on(struct streamed_query* query) {
  if (query->openCount > 0) return;
  /* Each text ends in a NUL, past its length, as strtod wants. */
  for (size_t i = 0; i < query->slotCount; ++i) {
    struct block* text = &query->slots[i].text;
    append(text, "", 1);
    query->take(query->job, text->bytes, text->size - 1);
  }
  query->slotCount = 0;
}

static void add_path(struct streamed_query* query, const xmlNode* attribute) {
  if (query->paths == NULL) return;
  size_t length;
  const char* path = stream_path(query->paths, attribute, &length);
  column_put_grow(&query->pathCells, path, length);
}

static void open_element(struct streamed_query* query, const xmlNode* element) {
  ++query->depth;
  if (query->paths != NULL) stream_paths_open(query->paths, element, &query->pathCells);
  if (xmlStreamPush(query->stream, element->name, element->ns ? element->ns->href : NULL) == 1) {
    if (query->openCount == query->openCapacity) {
      query->openCapacity = query->openCapacity > 0 ? 2 * query->openCapacity : 16;
      query->open = must(realloc(query->open, query->openCapacity * sizeof *query->open));
    }
    new_slot(query);
    query->open[query->openCount++] = (struct open_node){query->depth, query->slotCount - 1};
    add_path(query, NULL);
  }
  for (const xmlAttr* attribute = element->properties; attribute != NULL;
       attribute = attribute->next) {
    const int selected = xmlStreamPushAttr(query->stream, attribute->name,
                                           attribute->ns ? attribute->ns->href : NULL) == 1;
    xmlStreamPop(query->stream);
    if (!selected) continue;
    xmlChar* copy;
    append_text(&new_slot(query)->text, value_of(attribute, &copy));
    xmlFree(copy);
    add_path(query, (const xmlNode*)attribute);
    hand_on(query);
  }
}

static void close_element(struct streamed_query* query) {
  if (query->openCount > 0 && query->open[query->openCount - 1].depth == query->depth) {
    --query->openCount;
    hand_on(query);
  }
  xmlStreamPop(query->stream);
  if (query->paths != NULL) stream_paths_close(query->paths, query->pathCells.cells);
  --query->depth;
}

static void visit_node(xmlTextReader* reader, void* context) {
  struct streamed_query* query = context;
  switch (xmlTextReaderNodeType(reader)) {
    case XML_READER_TYPE_ELEMENT:
      open_element(query, xmlTextReaderCurrentNode(reader));
      if (xmlTextReaderIsEmptyElement(reader)) close_element(query);
      break;
    case XML_READER_TYPE_END_ELEMENT: close_element(query); break;
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_CDATA:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE: {
      const xmlChar* value = xmlTextReaderConstValue(reader);
      if (value == NULL || query->openCount == 0) break;
      const size_t length = strlen((const char*)value);
      for (size_t i = 0; i < query->openCount; ++i)
        append(&query->slots[query->open[i].slot].text, (const char*)value, length);
      break;
    }
    default: break;
  }
}

/* The wave: each node's tokens (split at spaces, the default delimiter) into
 * one column; the block is laid out at the end. While every node has as many
 * tokens as the first, as on the benchmark's documents, the column is the
 * block already and nothing more is kept; from the first node that differs,
 * each node's count is kept for the padding. */
struct token_cells {
  struct column tokens;
  size_t* counts; /* NULL while every node has `first` tokens */
  size_t nodes, countCapacity, first, rows;
};

static void keep_count(struct token_cells* cells, size_t count) {
  if (cells->counts == NULL) {
    if (cells->nodes == 0) cells->first = count;
    if (count == cells->first) return;
    cells->countCapacity = 2 * cells->nodes + 16;
    cells->counts = must(malloc(cells->countCapacity * sizeof *cells->counts));
    for (size_t node = 0; node < cells->nodes; ++node) cells->counts[node] = cells->first;
  }
  if (cells->nodes == cells->countCapacity) {
    cells->countCapacity *= 2;
    cells->counts = must(realloc(cells->counts, cells->countCapacity * sizeof *cells->counts));
  }
  cells->counts[cells->nodes] = count;
}

static void take_tokens(void* job, const char* text, size_t length) {
  struct token_cells* cells = job;
  size_t count = 0;
  for (const char *at = text, *end = text + length; at < end;) {
    while (at < end && *at == ' ') ++at;
    if (at == end) break;
    const char* start = at;
    while (at < end && *at != ' ') ++at;
    column_put_grow(&cells->tokens, start, (size_t)(at - start));
    ++count;
  }
  keep_count(cells, count);
  ++cells->nodes;
  if (count > cells->rows) cells->rows = count;
}

int floor_stream_wave(const char* file, const char* pattern) {
  struct token_cells cells = {.counts = NULL, .nodes = 0, .rows = 0};
  column_init(&cells.tokens, 1024);
  struct streamed_query query;
  query_init(&query, pattern);
  query.paths = stream_paths_new();
  column_init(&query.pathCells, 1024);
  query.take = take_tokens;
  query.job = &cells;
  read_stream(file, visit_node, &query);

  /* Column j of the tokens block holds node j's tokens, then empty points up
   * to the most any node has. */
  int64_t* padded = NULL;
  if (cells.counts != NULL) {
    padded = must(malloc((cells.rows * cells.nodes + 1) * sizeof *padded));
    size_t point = 0, token = 0;
    for (size_t node = 0; node < cells.nodes; ++node) {
      for (size_t row = 0; row < cells.rows; ++row)
        padded[point++] = cells.tokens.offsets[row < cells.counts[node] ? token++ : token];
    }
    padded[point] = cells.tokens.offsets[token];
  }
  printf("%zu nodes, %zu tokens\n", cells.nodes, cells.tokens.cells);
  free(padded);
  free(cells.counts);
  column_free(&cells.tokens);
  query_free(&query);
  return 0;
}

static int is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/* A token read as strtod reads it, the common short decimals without it:
 * where the digits fit in 2^53 and the power of ten is at most 22, one
 * division of two exact doubles is correctly rounded (Clinger's fast path),
 * as the module's std::from_chars has it; anything else is strtod's. */
static double read_double(const char* text, char** end) {
  static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* at = text;
  const int negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  uint64_t mantissa = 0;
  int digits = 0, scale = 0;
  for (; *at >= '0' && *at <= '9'; ++at, ++digits) mantissa = 10 * mantissa + (uint64_t)(*at - '0');
  if (*at == '.')
    for (++at; *at >= '0' && *at <= '9'; ++at, ++digits, ++scale)
      mantissa = 10 * mantissa + (uint64_t)(*at - '0');
  if (digits == 0 || digits > 15 || (*at != '\0' && !is_space(*at))) return strtod(text, end);
  *end = (char*)at;
  const double value = (double)mantissa / powers[scale];
  return negative ? -value : value;
}

/* The numbers: every token read as a double into one array that grows, and
 * each node's first number's index into another. */
struct number_cells {
  double* values;
  size_t count, capacity;
  double* firsts;
  size_t nodes, firstCapacity;
};

static void take_numbers(void* job, const char* text, size_t length) {
  struct number_cells* cells = job;
  if (cells->nodes + 1 >= cells->firstCapacity) {
    cells->firstCapacity *= 2;
    cells->firsts = must(realloc(cells->firsts, cells->firstCapacity * sizeof *cells->firsts));
  }
  cells->firsts[cells->nodes++] = (double)cells->count;
  for (const char *at = text, *end = text + length; at < end;) {
    while (at < end && is_space(*at)) ++at;
    if (at == end) break;
    if (cells->count == cells->capacity) {
      cells->capacity *= 2;
      cells->values = must(realloc(cells->values, cells->capacity * sizeof *cells->values));
    }
    char* read;
    cells->values[cells->count++] = read_double(at, &read);
    if (read == at) break;
    at = read;
  }
}

int floor_stream_numbers(const char* file, const char* pattern) {
  struct number_cells cells = {.capacity = 1024, .firstCapacity = 1024};
  cells.values = must(malloc(cells.capacity * sizeof *cells.values));
  cells.firsts = must(malloc(cells.firstCapacity * sizeof *cells.firsts));
  struct streamed_query query;
  query_init(&query, pattern);
  query.take = take_numbers;
  query.job = &cells;
  read_stream(file, visit_node, &query);
  cells.firsts[cells.nodes] = (double)cells.count;
  printf("%zu numbers\n", cells.count);
  free(cells.firsts);
  free(cells.values);
  query_free(&query);
  return 0;
}
