/* Node paths for the floors, linear over a node set in document order. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"

/* Builds a node's path, such as /a/b[2]/@id, from what the previous call left: path_of keeps the
   levels both nodes share, cuts the text back to their end and appends only the new steps. Nodes
   must come in document order, and the tree must stay in place between calls, since the levels
   point into it. */
#define MAX_LEVELS 512

struct level {
  const xmlNode* node;
  size_t end; /* where this level's step ends in the path text */
  int before; /* like siblings before the node */
};

struct paths {
  struct level levels[MAX_LEVELS];
  int depth;
  struct block text;
};

/* Names and namespaces are compared as pointers, so equal names match only when they share one
   dictionary string, and two declarations of one URI differ. */
static int like(const xmlNode* a, const xmlNode* b) {
  return b->type == XML_ELEMENT_NODE && a->name == b->name && a->ns == b->ns;
}

static int like_before(const struct level* previous, const xmlNode* node) {
  if (previous->node == NULL || previous->node->parent != node->parent) {
    int before = 0;
    for (const xmlNode* at = node->prev; at != NULL; at = at->prev) before += like(node, at);
    return before;
  }
  int before = previous->before + 1;
  for (const xmlNode* at = previous->node->next; at != node; at = at->next)
    before += like(node, at);
  return before;
}

static int like_follows(const xmlNode* node) {
  for (const xmlNode* at = node->next; at != NULL; at = at->next)
    if (like(node, at)) return 1;
  return 0;
}

struct paths* paths_new(void) {
  struct paths* paths = must(calloc(1, sizeof *paths));
  block_init(&paths->text, 256);
  return paths;
}

void paths_free(struct paths* paths) {
  free(paths->text.bytes);
  free(paths);
}

/* The returned text belongs to `paths` and lasts until the next call. A node that is neither an
   element nor an attribute gets an empty path. */
const char* path_of(struct paths* paths, const xmlNode* node, size_t* length) {
  const xmlNode* attribute = node->type == XML_ATTRIBUTE_NODE ? node : NULL;
  const xmlNode* chain[MAX_LEVELS];
  int count = 0;
  for (const xmlNode* at = attribute ? node->parent : node;
       at != NULL && at->type == XML_ELEMENT_NODE; at = at->parent)
    chain[count++] = at;
  int kept = 0;
  /* `chain` runs from the node up to the root while `levels` runs down, hence the reversed index. */
  while (kept < count && kept < paths->depth && paths->levels[kept].node == chain[count - 1 - kept])
    ++kept;
  paths->text.size = kept > 0 ? paths->levels[kept - 1].end : 0;
  for (int i = kept; i < count; ++i) {
    const xmlNode* step = chain[count - 1 - i];
    struct level previous = i < paths->depth ? paths->levels[i] : (struct level){NULL, 0, 0};
    const int before = like_before(&previous, step);
    char position[24] = "";
    int positionLength = 0;
    /* An element without like siblings gets no position; the first of several gets "[1]", which
       takes a look ahead. */
    if (before > 0 || like_follows(step))
      positionLength = snprintf(position, sizeof position, "[%d]", before + 1);
    append(&paths->text, "/", 1);
    append_text(&paths->text, step->name);
    append(&paths->text, position, (size_t)positionLength);
    paths->levels[i] = (struct level){step, paths->text.size, before};
  }
  paths->depth = count;
  const size_t elementEnd = paths->text.size;
  if (attribute != NULL) {
    append(&paths->text, "/@", 2);
    append_text(&paths->text, attribute->name);
  }
  append(&paths->text, "", 1);
  *length = paths->text.size - 1;
  /* Drops the attribute step and the NUL, so that the next path continues from the element's end. */
  paths->text.size = elementEnd;
  return paths->text.bytes;
}
