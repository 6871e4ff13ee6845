/* The floors: each row's job done on libxml2 alone, in plain C, the least a
 * module that reads into a DOM can take on this machine for the same work.
 * Each parses with the module's options, does the row's work into the blocks
 * a wave or the history would hold, and frees everything, as the whole
 * process of open, call and close does.
 *
 *   vardex_floor JOB FILE [ARGUMENT]   prints what it counted
 *
 * The jobs and their arguments are in floor.c. */
#ifndef VARDEX_FLOOR_H
#define VARDEX_FLOOR_H

#include <libxml/parser.h>
#include <libxml/xmlreader.h>
#include <libxml/xpath.h>
#include <stddef.h>
#include <stdint.h>

/* The module's parse options. */
#define FLOOR_PARSE_OPTIONS (XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_HUGE)

void* must(void* pointer);

/* Bytes that grow by doubling. */
struct block {
  char* bytes;
  size_t size;
  size_t capacity;
};
void block_init(struct block* block, size_t capacity);
void append(struct block* block, const char* text, size_t length);
void append_text(struct block* block, const xmlChar* text);

/* One column of a text wave as a wave block holds it: the offsets of its
 * cells (one more than the cells) and their texts back to back. */
struct column {
  int64_t* offsets;
  size_t cells;
  struct block texts;
};
void column_init(struct column* column, size_t rows);
void column_put(struct column* column, const char* text, size_t length);
/* The same for a column whose rows are not known beforehand. */
void column_put_grow(struct column* column, const char* text, size_t length);
void column_free(struct column* column);

/* Node paths in document order, each level of the previous node's ancestry
 * kept with its position: a sibling's position comes from the previous one's
 * by walking the siblings between them. Whether a first sibling takes "[1]"
 * is found by walking forward to the next like sibling, which the
 * benchmark's documents hold right after it. */
struct paths;
struct paths* paths_new(void);
/* The path of `node` (an element, or an attribute of one), NUL-terminated,
 * valid until the next call. */
const char* path_of(struct paths* paths, const xmlNode* node, size_t* length);
void paths_free(struct paths* paths);

/* Node paths of the elements of a file read as a stream, into a column that
 * grows: see stream_paths.c. */
struct stream_paths;
struct stream_paths* stream_paths_new(void);
/* `element` opens as the next child of the element opened last; the rows of
 * `column` written for an earlier like sibling take their "[1]". */
void stream_paths_open(struct stream_paths* paths, const xmlNode* element, struct column* column);
/* The element opened last ends; `rows` rows are written by now. */
void stream_paths_close(struct stream_paths* paths, size_t rows);
/* The path of the element opened last, or of `attribute`, one of its
 * attributes (NULL for the element itself), valid until the next call. */
const char* stream_path(struct stream_paths* paths, const xmlNode* attribute, size_t* length);
void stream_paths_free(struct stream_paths* paths);

/* The cells of a listing, into `scratch`: "prefix=URI", the URI alone or
 * empty; every attribute as "name:value;". */
void namespace_text(const xmlNs* ns, struct block* scratch);
void attributes_text(const xmlNode* element, struct block* scratch);
/* The attribute's value where the tree holds it in one piece, else a copy. */
const xmlChar* value_of(const xmlAttr* attribute, xmlChar** copy);

xmlDoc* parse(const char* file);
/* Reads `file` through libxml2's text reader with the module's options, as
 * the streaming functions do, calling `visit` on every node; exits where the
 * file does not parse. */
void read_stream(const char* file, void (*visit)(xmlTextReader* reader, void* context),
                 void* context);
/* A parsed document and the nodes an expression selects in it. */
struct selection {
  xmlDoc* doc;
  xmlXPathContext* context;
  xmlXPathObject* result;
  xmlNode* const* nodes;
  size_t count;
};
/* Parses `file` and evaluates `xpath`; exits when it selects no node set. */
struct selection select_nodes(const char* file, const char* xpath);
void selection_free(struct selection* selection);

/* The jobs. Each returns the process's exit status. */
int floor_open(const char* file);
int floor_wave(const char* file, const char* xpath);
int floor_string(const char* file, const char* xpath);
int floor_list_xpath(const char* file, const char* xpath);
int floor_list_attr(const char* file, const char* xpath);
int floor_elemlist(const char* file);
int floor_dump(const char* file);
int floor_save(const char* file, const char* copy);
int floor_validate(const char* file, const char* schema);
int floor_numbers(const char* file, const char* xpath);
int floor_stream_elemlist(const char* file);
int floor_stream_wave(const char* file, const char* xpath);
int floor_stream_numbers(const char* file, const char* xpath);

#endif
