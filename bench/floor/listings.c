/* The three listings' jobs: the rows counted first, then every cell into its
 * column (offsets and texts, as the wave's block holds a column). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"

/* Turns a parsed tree into three listings: one row per selected node, one per attribute of the
   selected elements, and one per element of the document. Each job settles its row count, sizes
   its columns by it and then puts one cell into each column per row, so cells of one index belong
   together. Paths come from a shared builder that relies on document order, while namespaces and
   attributes are joined in a scratch block that the next text overwrites. */
static void put_text(struct column* column, const xmlChar* text) {
  column_put(column, (const char*)text, text != NULL ? strlen((const char*)text) : 0);
}

/* Prefix "p" with URI "u" gives "p=u", a default namespace just "u", and no namespace leaves the
   size at 0. */
void namespace_text(const xmlNs* ns, struct block* scratch) {
  scratch->size = 0;
  if (ns != NULL && ns->href != NULL) {
    if (ns->prefix != NULL && ns->prefix[0] != '\0') {
      append_text(scratch, ns->prefix);
      append(scratch, "=", 1);
    }
    append_text(scratch, ns->href);
  }
}

/* The result points into the tree or at `*copy`; the caller must be done with it before passing
   `copy` to xmlFree, and must not free the result itself. */
const xmlChar* value_of(const xmlAttr* attribute, xmlChar** copy) {
  *copy = NULL;
  const xmlNode* child = attribute->children;
  /* A lone text child already is the whole value; a value in several pieces, or with entity
     references, has to be joined into a new string. */
  if (child != NULL && child->next == NULL && child->type == XML_TEXT_NODE) return child->content;
  *copy = xmlNodeListGetString(attribute->doc, attribute->children, 1);
  return *copy;
}

/* Joins the attributes in tree order, so id="7" lang="en" becomes "id:7;lang:en;". Names go in
   without their prefix, and an element without attributes leaves the block empty. */
void attributes_text(const xmlNode* element, struct block* scratch) {
  scratch->size = 0;
  for (const xmlAttr* attribute = element->properties; attribute != NULL;
       attribute = attribute->next) {
    xmlChar* copy;
    append_text(scratch, attribute->name);
    append(scratch, ":", 1);
    append_text(scratch, value_of(attribute, &copy));
    append(scratch, ";", 1);
    xmlFree(copy);
  }
}

static void free_columns(struct column* columns, size_t count) {
  for (size_t i = 0; i < count; ++i) column_free(&columns[i]);
}

int floor_list_xpath(const char* file, const char* xpath) {
  struct selection selected = select_nodes(file, xpath);
  xmlNode* const* nodes = selected.nodes;
  const size_t count = selected.count;
  struct column columns[3];
  for (int i = 0; i < 3; ++i) column_init(&columns[i], count);
  struct paths* paths = paths_new();
  struct block scratch;
  block_init(&scratch, 256);
  for (size_t i = 0; i < count; ++i) {
    const xmlNode* node = nodes[i];
    size_t length;
    const char* path = path_of(paths, node, &length);
    /* The path lies in the builder's own buffer, which the next path_of call rewrites, so it is
       put into the column at once. */
    column_put(&columns[0], path, length);
    namespace_text(node->ns, &scratch);
    column_put(&columns[1], scratch.bytes, scratch.size);
    put_text(&columns[2], node->name);
  }
  printf("%zu rows\n", count);
  free(scratch.bytes);
  paths_free(paths);
  free_columns(columns, 3);
  selection_free(&selected);
  return 0;
}

int floor_list_attr(const char* file, const char* xpath) {
  struct selection selected = select_nodes(file, xpath);
  xmlNode* const* nodes = selected.nodes;
  const size_t count = selected.count;
  size_t rows = 0;
  /* Only elements have a `properties` list, so the type is checked before it is read; selected
     nodes of other types add no rows. */
  for (size_t i = 0; i < count; ++i)
    if (nodes[i]->type == XML_ELEMENT_NODE)
      for (const xmlAttr* at = nodes[i]->properties; at != NULL; at = at->next) ++rows;
  struct column columns[3];
  for (int i = 0; i < 3; ++i) column_init(&columns[i], rows);
  struct paths* paths = paths_new();
  for (size_t i = 0; i < count; ++i) {
    const xmlNode* node = nodes[i];
    /* The same nodes must be passed over here as added nothing to the count above, or the rows
       would not match it. */
    if (node->type != XML_ELEMENT_NODE || node->properties == NULL) continue;
    size_t length;
    /* One path serves all rows of the element: it stays valid through the inner loop, which never
       calls path_of. */
    const char* path = path_of(paths, node, &length);
    for (const xmlAttr* attribute = node->properties; attribute != NULL;
         attribute = attribute->next) {
      xmlChar* copy;
      column_put(&columns[0], path, length);
      put_text(&columns[1], attribute->name);
      put_text(&columns[2], value_of(attribute, &copy));
      xmlFree(copy);
    }
  }
  printf("%zu rows\n", rows);
  paths_free(paths);
  free_columns(columns, 3);
  selection_free(&selected);
  return 0;
}

/* The next element after `node` in document order, from `top` down. */
static const xmlNode* next_element(const xmlNode* node, const xmlNode* top) {
  if (node->children != NULL)
    for (const xmlNode* child = node->children; child != NULL; child = child->next)
      if (child->type == XML_ELEMENT_NODE) return child;
  /* With no element below, climb until an ancestor has a later element sibling. In a(b(c), d), c
     has none, so the walk climbs to b and returns d; from d it reaches `top` and ends, without
     looking at the siblings of `top`. */
  for (; node != top; node = node->parent)
    for (const xmlNode* sibling = node->next; sibling != NULL; sibling = sibling->next)
      if (sibling->type == XML_ELEMENT_NODE) return sibling;
  return NULL;
}

int floor_elemlist(const char* file) {
  xmlDoc* doc = parse(file);
  const xmlNode* root = xmlDocGetRootElement(doc);
  size_t rows = 0;
  /* Counting uses the same walk as the filling loop below, so both see the same elements; without
     a root both do nothing. */
  for (const xmlNode* at = root; at != NULL; at = next_element(at, root)) ++rows;
  struct column columns[4];
  for (int i = 0; i < 4; ++i) column_init(&columns[i], rows);
  struct paths* paths = paths_new();
  struct block scratch;
  block_init(&scratch, 256);
  for (const xmlNode* element = root; element != NULL; element = next_element(element, root)) {
    size_t length;
    const char* path = path_of(paths, element, &length);
    column_put(&columns[0], path, length);
    namespace_text(element->ns, &scratch);
    column_put(&columns[1], scratch.bytes, scratch.size);
    /* This clears the block that held the namespace, so that cell has to be put first. */
    attributes_text(element, &scratch);
    column_put(&columns[2], scratch.bytes, scratch.size);
    put_text(&columns[3], element->name);
  }
  printf("%zu rows\n", rows);
  free(scratch.bytes);
  paths_free(paths);
  free_columns(columns, 4);
  xmlFreeDoc(doc);
  return 0;
}
