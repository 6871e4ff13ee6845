/* The floor: XMLWaveFmXPath's job done on libxml2 alone, the least a module
 * that reads into a DOM can take on this machine. It parses with the module's
 * options, evaluates the expression, writes every selected node's path and
 * its tokens into two mode-2 text blocks (offsets, then the texts back to
 * back) and frees everything, as the whole process of open, call and close
 * does.
 *
 *   vardex_floor FILE XPATH     prints the node count and the token count
 *
 * Paths follow the node set in document order: each level of the previous
 * node's ancestry is kept with its position, and a sibling's position comes
 * from the previous one's by walking the siblings between them. Whether a
 * first sibling takes "[1]" is found by walking forward to the next like
 * sibling, which the benchmark's documents hold right after it. Tokens are
 * split at spaces, the default delimiter.
 */
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The module's parse options. */
#define FLOOR_PARSE_OPTIONS (XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_HUGE)
#define MAX_LEVELS 512

struct level {
  const xmlNode* node;
  size_t end;    /* where this level's step ends in the path text */
  int before;    /* like siblings before the node */
};

struct block {
  char* bytes;
  size_t size;
  size_t capacity;
};

static void* must(void* pointer) {
  if (pointer == NULL) {
    fputs("vardex_floor: out of memory\n", stderr);
    exit(1);
  }
  return pointer;
}

static void append(struct block* block, const char* text, size_t length) {
  if (block->size + length > block->capacity) {
    while (block->size + length > block->capacity) block->capacity *= 2;
    block->bytes = must(realloc(block->bytes, block->capacity));
  }
  memcpy(block->bytes + block->size, text, length);
  block->size += length;
}

static void put_offset(char* block, size_t point, int64_t offset) {
  memcpy(block + point * sizeof offset, &offset, sizeof offset);
}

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
  for (const xmlNode* at = previous->node->next; at != node; at = at->next) before += like(node, at);
  return before;
}

static int like_follows(const xmlNode* node) {
  for (const xmlNode* at = node->next; at != NULL; at = at->next)
    if (like(node, at)) return 1;
  return 0;
}

/* Appends the path of `node` (an element) to `paths`, reusing the levels it
 * shares with the previous node's path. */
static void write_path(struct level* levels, int* depth, struct block* paths, const xmlNode* node,
                       char** text, size_t* textSize, size_t* textCapacity) {
  const xmlNode* chain[MAX_LEVELS];
  int count = 0;
  for (const xmlNode* at = node; at != NULL && at->type == XML_ELEMENT_NODE; at = at->parent)
    chain[count++] = at;
  int kept = 0;
  while (kept < count && kept < *depth && levels[kept].node == chain[count - 1 - kept]) ++kept;
  *textSize = kept > 0 ? levels[kept - 1].end : 0;
  for (int i = kept; i < count; ++i) {
    const xmlNode* step = chain[count - 1 - i];
    struct level previous = i < *depth ? levels[i] : (struct level){NULL, 0, 0};
    const int before = like_before(&previous, step);
    char position[24] = "";
    if (before > 0 || like_follows(step)) snprintf(position, sizeof position, "[%d]", before + 1);
    const size_t need = *textSize + strlen((const char*)step->name) + strlen(position) + 2;
    if (need > *textCapacity) {
      *textCapacity = 2 * need;
      *text = must(realloc(*text, *textCapacity));
    }
    *textSize += (size_t)sprintf(*text + *textSize, "/%s%s", (const char*)step->name, position);
    levels[i] = (struct level){step, *textSize, before};
  }
  *depth = count;
  append(paths, *text, *textSize);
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

/* Calls `each` for every token of `text`: the runs between spaces. */
#define FOR_EACH_TOKEN(text, start, length, body)          \
  for (const char* at_ = (text); *at_ != '\0';) {          \
    while (*at_ == ' ') ++at_;                             \
    if (*at_ == '\0') break;                               \
    const char* start = at_;                               \
    while (*at_ != '\0' && *at_ != ' ') ++at_;             \
    const size_t length = (size_t)(at_ - start);           \
    body                                                   \
  }

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: vardex_floor FILE XPATH\n", stderr);
    return 2;
  }
  xmlDoc* doc = xmlReadFile(argv[1], NULL, FLOOR_PARSE_OPTIONS);
  if (doc == NULL) return 1;
  xmlXPathContext* context = must(xmlXPathNewContext(doc));
  xmlXPathObject* selected = xmlXPathEvalExpression((const xmlChar*)argv[2], context);
  if (selected == NULL) return 1;
  const xmlNodeSet* nodes = selected->nodesetval;
  const size_t count = nodes != NULL ? (size_t)nodes->nodeNr : 0;

  /* The paths block, and the token count and text size of each node. */
  const size_t pathTable = (count + 1) * sizeof(int64_t);
  struct block paths = {must(malloc(pathTable + 64 * count + 64)), pathTable, pathTable + 64 * count + 64};
  struct level levels[MAX_LEVELS];
  int depth = 0;
  size_t textCapacity = 256, textSize = 0;
  char* text = must(malloc(textCapacity));
  size_t* tokenCounts = must(calloc(count + 1, sizeof *tokenCounts));
  /* Contents libxml2 had to put together are kept for the second pass. */
  xmlChar** copies = must(calloc(count + 1, sizeof *copies));
  size_t rows = 0, tokenBytes = 0, tokens = 0;
  for (size_t i = 0; i < count; ++i) {
    const xmlNode* node = nodes->nodeTab[i];
    put_offset(paths.bytes, i, (int64_t)paths.size);
    write_path(levels, &depth, &paths, node, &text, &textSize, &textCapacity);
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
    const char* content = copy != NULL ? (const char*)copy : content_of(nodes->nodeTab[i], &copy);
    FOR_EACH_TOKEN(content, start, length, {
      put_offset(contents, point++, (int64_t)written);
      memcpy(contents + written, start, length);
      written += length;
    })
    xmlFree(copy);
    for (size_t row = tokenCounts[i]; row < rows; ++row) put_offset(contents, point++, (int64_t)written);
  }
  put_offset(contents, point, (int64_t)written);

  printf("%zu nodes, %zu tokens\n", count, tokens);
  free(contents);
  free(copies);
  free(tokenCounts);
  free(text);
  free(paths.bytes);
  xmlXPathFreeObject(selected);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  return 0;
}
