/* Node paths for the floors that read a file as a stream: only the open
 * elements are known, so a first sibling is written as the only one, and
 * when a like sibling follows, the rows already written for the first one's
 * subtree take their "[1]" in place. The floor keeps its column whole (a
 * wave would hold it), so the correction moves the column's bytes from the
 * first sibling's row on: on the benchmark's documents that is the rows of
 * one element or one chain, right behind the end of the column.
 *
 * Like siblings are those of one name and one prefix, as the tree floors'
 * path builder tells them apart; each level keeps its classes in a small
 * array searched in turn, which the benchmark's one name a level makes one
 * comparison. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"

#define MAX_LEVELS 512

struct like_class {
  const xmlChar* name;
  const xmlChar* prefix;
  int hasNamespace;
  size_t count; /* like siblings passed */
  int pending;  /* the first one is written without its "[1]" */
  size_t firstRow, endRow, offset;
};

struct stream_level {
  size_t end; /* where its step ends in the path text */
  struct like_class* classes;
  size_t classCount, classCapacity;
  long firstOf; /* the class in its parent it is the pending first of, or -1 */
};

struct stream_paths {
  struct stream_level levels[MAX_LEVELS];
  int depth; /* open levels, the document's included */
  struct block text;
  struct block attribute;
};

struct stream_paths* stream_paths_new(void) {
  struct stream_paths* paths = must(calloc(1, sizeof *paths));
  paths->depth = 1;
  paths->levels[0].firstOf = -1;
  block_init(&paths->text, 256);
  block_init(&paths->attribute, 256);
  return paths;
}

void stream_paths_free(struct stream_paths* paths) {
  for (int i = 0; i < MAX_LEVELS; ++i) free(paths->levels[i].classes);
  free(paths->text.bytes);
  free(paths->attribute.bytes);
  free(paths);
}

static int same_text(const xmlChar* a, const xmlChar* b) {
  return a == b || (a != NULL && b != NULL && strcmp((const char*)a, (const char*)b) == 0);
}

static size_t class_of(struct stream_level* level, const xmlNode* element) {
  const xmlChar* prefix = element->ns != NULL ? element->ns->prefix : NULL;
  for (size_t i = 0; i < level->classCount; ++i) {
    const struct like_class* known = &level->classes[i];
    if (known->hasNamespace == (element->ns != NULL) && same_text(known->name, element->name) &&
        same_text(known->prefix, prefix))
      return i;
  }
  if (level->classCount == level->classCapacity) {
    level->classCapacity = level->classCapacity > 0 ? 2 * level->classCapacity : 4;
    level->classes = must(realloc(level->classes, level->classCapacity * sizeof *level->classes));
  }
  /* The names are the reader's dictionary's, alive as long as the reader. */
  level->classes[level->classCount] =
      (struct like_class){element->name, prefix, element->ns != NULL, 0, 0, 0, 0, 0};
  return level->classCount++;
}

/* Rows [first, end) of `column` take "[1]" at byte `offset` of their text;
 * the rows after them move along. */
static void insert_first_steps(struct column* column, size_t first, size_t end, size_t offset) {
  if (end <= first) return;
  const size_t added = 3 * (end - first);
  if (column->texts.size + added > column->texts.capacity) {
    while (column->texts.size + added > column->texts.capacity) column->texts.capacity *= 2;
    column->texts.bytes = must(realloc(column->texts.bytes, column->texts.capacity));
  }
  char* bytes = column->texts.bytes;
  int64_t* offsets = column->offsets;
  for (size_t row = column->cells; row-- > first;) {
    const size_t start = (size_t)offsets[row], stop = (size_t)offsets[row + 1];
    if (row >= end) {
      memmove(bytes + start + added, bytes + start, stop - start);
      offsets[row + 1] += (int64_t)added;
      continue;
    }
    const size_t before = 3 * (row - first), after = before + 3, cut = start + offset;
    memmove(bytes + cut + after, bytes + cut, stop - cut);
    memmove(bytes + start + before, bytes + start, offset);
    memcpy(bytes + cut + before, "[1]", 3);
    offsets[row + 1] += (int64_t)after;
  }
  column->texts.size += added;
}

void stream_paths_open(struct stream_paths* paths, const xmlNode* element, struct column* column) {
  if (paths->depth == MAX_LEVELS) {
    fputs("vardex_floor: the document is too deep\n", stderr);
    exit(1);
  }
  struct stream_level* parent = &paths->levels[paths->depth - 1];
  const size_t index = class_of(parent, element);
  struct like_class* own = &parent->classes[index];
  const size_t before = own->count++;
  if (before == 1 && own->pending) {
    own->pending = 0;
    insert_first_steps(column, own->firstRow, own->endRow, own->offset);
  }
  paths->text.size = parent->end;
  append(&paths->text, "/", 1);
  append_text(&paths->text, element->name);
  if (before > 0) {
    char position[24];
    const int length = snprintf(position, sizeof position, "[%zu]", before + 1);
    append(&paths->text, position, (size_t)length);
  }
  struct stream_level* level = &paths->levels[paths->depth++];
  level->end = paths->text.size;
  level->classCount = 0;
  level->firstOf = -1;
  if (before == 0) {
    own->pending = 1;
    own->firstRow = column->cells;
    own->offset = paths->text.size;
    level->firstOf = (long)index;
  }
}

void stream_paths_close(struct stream_paths* paths, size_t rows) {
  const struct stream_level* level = &paths->levels[--paths->depth];
  struct stream_level* parent = &paths->levels[paths->depth - 1];
  if (level->firstOf >= 0) parent->classes[level->firstOf].endRow = rows;
  paths->text.size = parent->end;
}

const char* stream_path(struct stream_paths* paths, const xmlNode* attribute, size_t* length) {
  if (attribute == NULL) {
    *length = paths->text.size;
    return paths->text.bytes;
  }
  paths->attribute.size = 0;
  append(&paths->attribute, paths->text.bytes, paths->text.size);
  append(&paths->attribute, "/@", 2);
  append_text(&paths->attribute, attribute->name);
  *length = paths->attribute.size;
  return paths->attribute.bytes;
}
