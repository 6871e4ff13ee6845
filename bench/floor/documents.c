/* The whole-document jobs (printing, saving, validating) and the joined
 * text of a node set. */
#include <libxml/xmlreader.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"

#define PIECE_SIZE 400
#define SAVE_OPTIONS (XML_SAVE_FORMAT | XML_SAVE_NO_XHTML | XML_SAVE_AS_XML)

static int to_block(void* context, const char* bytes, int count) {
  append(context, bytes, (size_t)count);
  return count;
}

/* The history keeps every piece, carriage returns for line feeds, in one
 * block with an offsets table; the console shows each with line feeds. */
int floor_dump(const char* file) {
  xmlDoc* doc = parse(file);
  struct block text;
  block_init(&text, 1 << 20);
  xmlSaveCtxt* save = must(xmlSaveToIO(to_block, NULL, &text, "UTF-8", SAVE_OPTIONS));
  if (xmlSaveDoc(save, doc) < 0 || xmlSaveClose(save) < 0) return 1;
  const size_t pieces = (text.size + PIECE_SIZE - 1) / PIECE_SIZE;
  struct column history;
  column_init(&history, pieces);
  char piece[PIECE_SIZE];
  for (size_t offset = 0; offset < text.size; offset += PIECE_SIZE) {
    const size_t count = text.size - offset < PIECE_SIZE ? text.size - offset : PIECE_SIZE;
    for (size_t i = 0; i < count; ++i) {
      const char c = text.bytes[offset + i];
      piece[i] = c == '\n' ? '\r' : c;
    }
    column_put(&history, piece, count);
    const char* kept = history.texts.bytes + history.offsets[history.cells - 1];
    for (size_t i = 0; i < count; ++i) putchar_unlocked(kept[i] == '\r' ? '\n' : kept[i]);
  }
  fflush(stdout);
  column_free(&history);
  free(text.bytes);
  xmlFreeDoc(doc);
  return 0;
}

/* Written beside the copy and renamed over it, then read back through
 * libxml2's streaming reader, which builds no tree. */
int floor_save(const char* file, const char* copy) {
  xmlDoc* doc = parse(file);
  const size_t length = strlen(copy);
  char* beside = must(malloc(length + 5));
  memcpy(beside, copy, length);
  memcpy(beside + length, ".new", 5);
  xmlSaveCtxt* save = must(xmlSaveToFilename(beside, NULL, SAVE_OPTIONS));
  if (xmlSaveDoc(save, doc) < 0 || xmlSaveClose(save) < 0) return 1;
  if (rename(beside, copy) != 0) return 1;
  xmlTextReader* reader = must(xmlReaderForFile(copy, NULL, FLOOR_PARSE_OPTIONS));
  int status;
  do status = xmlTextReaderRead(reader);
  while (status == 1);
  xmlFreeTextReader(reader);
  if (status != 0) return 1;
  free(beside);
  xmlFreeDoc(doc);
  return 0;
}

/* Each reason's message, kept as a column of the reasons' wave would be. */
static void keep_reason(void* reasons, const xmlError* error) {
  column_put_grow(reasons, error->message, strlen(error->message));
}

int floor_validate(const char* file, const char* schema) {
  xmlDoc* doc = parse(file);
  xmlSchemaParserCtxt* parser = must(xmlSchemaNewParserCtxt(schema));
  xmlSchema* compiled = xmlSchemaParse(parser);
  if (compiled == NULL) return 1;
  xmlSchemaValidCtxt* validator = must(xmlSchemaNewValidCtxt(compiled));
  struct column reasons;
  column_init(&reasons, 16);
  xmlSchemaSetValidStructuredErrors(validator, keep_reason, &reasons);
  const int valid = xmlSchemaValidateDoc(validator, doc) == 0;
  printf("%s, %zu reasons\n", valid ? "valid" : "invalid", reasons.cells);
  column_free(&reasons);
  xmlSchemaFreeValidCtxt(validator);
  xmlSchemaFree(compiled);
  xmlSchemaFreeParserCtxt(parser);
  xmlFreeDoc(doc);
  return 0;
}

/* Each node's content, one space before every node after the first. */
int floor_string(const char* file, const char* xpath) {
  struct selection selected = select_nodes(file, xpath);
  xmlNode* const* nodes = selected.nodes;
  const size_t count = selected.count;
  struct block joined;
  block_init(&joined, 64 * (size_t)count);
  for (size_t i = 0; i < count; ++i) {
    const xmlNode* node = nodes[i];
    if (i > 0) append(&joined, " ", 1);
    const xmlNode* child = node->children;
    if (child != NULL && child->next == NULL && child->type == XML_TEXT_NODE) {
      append_text(&joined, child->content);
    } else {
      xmlChar* copy = xmlNodeGetContent(node);
      append_text(&joined, copy);
      xmlFree(copy);
    }
  }
  printf("%zu bytes\n", joined.size);
  free(joined.bytes);
  selection_free(&selected);
  return 0;
}
