/* XMLnumWaveFmXPath's job: every token of the selected nodes' text read as a
 * number into one array of doubles, counted first so it is sized once. */
#include <stdio.h>
#include <stdlib.h>

#include "floor.h"

/* Reads the text of each selected node twice, once to count its tokens and once to convert them
   with strtod. Both passes get the text from text_of and split it at the same four whitespace
   characters. */
static int is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/* Avoids a copy for a text node or a node whose only child is text; otherwise `*copy` owns the
   joined text, and the caller frees it after the last read. */
static const char* text_of(const xmlNode* node, xmlChar** copy) {
  *copy = NULL;
  const xmlNode* child = node->children;
  if (node->type == XML_TEXT_NODE)
    child = node;
  else if (child == NULL || child->next != NULL || child->type != XML_TEXT_NODE)
    child = NULL;
  if (child != NULL) return child->content != NULL ? (const char*)child->content : "";
  *copy = xmlNodeGetContent(node);
  return *copy != NULL ? (const char*)*copy : "";
}

static size_t tokens_in(const char* text) {
  size_t tokens = 0;
  for (const char* at = text; *at != '\0';) {
    while (is_space(*at)) ++at;
    if (*at == '\0') break;
    ++tokens;
    while (*at != '\0' && !is_space(*at)) ++at;
  }
  return tokens;
}

int floor_numbers(const char* file, const char* xpath) {
  struct selection selected = select_nodes(file, xpath);
  xmlNode* const* nodes = selected.nodes;
  const size_t count = selected.count;
  size_t numbers = 0;
  for (size_t i = 0; i < count; ++i) {
    xmlChar* copy;
    numbers += tokens_in(text_of(nodes[i], &copy));
    xmlFree(copy);
  }
  /* The extra element keeps the size above zero when no token was found. */
  double* values = must(malloc((numbers + 1) * sizeof *values));
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    xmlChar* copy;
    const char* text = text_of(nodes[i], &copy);
    for (char* end; *text != '\0'; text = end) {
      while (is_space(*text)) ++text;
      if (*text == '\0') break;
      values[at++] = strtod(text, &end);
      /* strtod did not move, so going on would loop forever; the rest of this node's text is
         dropped, which is why `at` is printed and not `numbers`. */
      if (end == text) break;
    }
    xmlFree(copy);
  }
  printf("%zu numbers\n", at);
  free(values);
  selection_free(&selected);
  return 0;
}
