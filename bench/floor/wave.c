/* XMLWaveFmXPath's job: every selected node's path and its tokens into two
 * mode-2 text blocks (offsets, then the texts back to back). Tokens are split
 * at spaces, the default delimiter. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"

static void put_offset(char* block, size_t point, int64_t offset) {
  memcpy(block + point * sizeof offset, &offset, sizeof offset);
}

/* The node's text where the tree holds it in one piece, else libxml2's copy. */
static const char* content_of(const xmlNode* node, xmlChar** copy) {
  *copy = NULL;
  const xmlNode* child = node->children;
  if (child != NULL && child->next == NULL && child->type == XML_TEXT_NODE)
    return child->content != NULL ? (const char*)child->content : "";
  *copy = xmlNodeGetContent(node);
  return *copy != NULL ? (const char*)*copy : "";
}

/* Runs `body` for every token of `text`: the runs between spaces. */
#define FOR_EACH_TOKEN(text, start, length, body) \
  for (const char* at_ = (text); *at_ != '\0';) { \
    while (*at_ == ' ') ++at_;                    \
    if (*at_ == '\0') break;                      \
    const char* start = at_;                      \
    while (*at_ != '\0' && *at_ != ' ') ++at_;    \
    const size_t length = (size_t)(at_ - start);  \
    body                                          \
  }

int floor_wave(const char* file, const char* xpath) {
  struct selection selected = select_nodes(file, xpath);
  xmlNode* const* nodes = selected.nodes;
  const size_t count = selected.count;

  /* The paths block, and the token count and text size of each node. */
  const size_t pathTable = (count + 1) * sizeof(int64_t);
  struct block paths;
  block_init(&paths, pathTable + 64 * count + 64);
  paths.size = pathTable;
  struct paths* builder = paths_new();
  size_t* tokenCounts = must(calloc(count + 1, sizeof *tokenCounts));
  /* Contents libxml2 had to put together are kept for the second pass. */
  xmlChar** copies = must(calloc(count + 1, sizeof *copies));
  size_t rows = 0, tokenBytes = 0, tokens = 0;
  for (size_t i = 0; i < count; ++i) {
    const xmlNode* node = nodes[i];
    put_offset(paths.bytes, i, (int64_t)paths.size);
    size_t length;
    const char* path = path_of(builder, node, &length);
    append(&paths, path, length);
    FOR_EACH_TOKEN(content_of(node, &copies[i]), start, length, {
      (void)start;
      ++tokenCounts[i];
      tokenBytes += length;
    })
    if (tokenCounts[i] > rows) rows = tokenCounts[i];
    tokens += tokenCounts[i];
  }
  put_offset(paths.bytes, count, (int64_t)paths.size);

  /* The tokens block, sized once and written in place: column j holds node
   * j's tokens, then empty points up to `rows`. */
  const size_t tokenTable = (rows * count + 1) * sizeof(int64_t);
  char* contents = must(malloc(tokenTable + tokenBytes));
  size_t written = tokenTable, point = 0;
  for (size_t i = 0; i < count; ++i) {
    xmlChar* copy = copies[i];
    const char* content = copy != NULL ? (const char*)copy : content_of(nodes[i], &copy);
    FOR_EACH_TOKEN(content, start, length, {
      put_offset(contents, point++, (int64_t)written);
      memcpy(contents + written, start, length);
      written += length;
    })
    xmlFree(copy);
    for (size_t row = tokenCounts[i]; row < rows; ++row)
      put_offset(contents, point++, (int64_t)written);
  }
  put_offset(contents, point, (int64_t)written);

  printf("%zu nodes, %zu tokens\n", count, tokens);
  free(contents);
  free(copies);
  free(tokenCounts);
  paths_free(builder);
  free(paths.bytes);
  selection_free(&selected);
  return 0;
}
