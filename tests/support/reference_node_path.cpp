/*
 * Walks from the node up through its ancestors and puts each step in front of the path so far.
 * With "/" as separator, c inside b inside a grows as "/c", "/b/c", "/a/b/c". Each step is
 * composed in a second buffer and copied back, because snprintf must not read from the buffer it
 * writes.
 */
#include "support/reference_node_path.h"

#include <cstdio>
#include <cstring>

#include "xml/node_path_step.h"
#include "xml/xml_ptr.h"

namespace vardex_test {

using namespace vardex::node_path;
namespace xml = vardex::xml;

xmlChar* VornxmlGetNodePath(const xmlNode* node) {
  if (node == nullptr) return nullptr;

  size_t capacity = first_capacity;
  xml::String path(static_cast<xmlChar*>(xmlMallocAtomic(capacity)));
  xml::String compose(static_cast<xmlChar*>(xmlMallocAtomic(capacity)));
  if (!path || !compose) return nullptr;
  path.get()[0] = '\0';

  char nameBuffer[name_buffer_size];
  const xmlNode* current = node;
  while (current != nullptr) {
    const char* pathSoFar = xml::chars(path.get());
    const xmlNode* next = nullptr;
    if (is_document(current)) {
      // The document adds nothing to a path that already starts with "/"; asked for by itself, it
      // finds the path empty and gets its own step, and next stays null to end the loop.
      if (pathSoFar[0] == '/') break;
    } else if (!is_namespace(current)) {
      next = walk_next(current);
    }
    const StepName step = step_name(current);
    const char* name = bounded_name(step, nameBuffer);
    const int position = direct_position(current);

    const size_t length = std::strlen(pathSoFar);
    if (length + room_per_step > capacity) {
      capacity = 2 * capacity + length + room_per_step;
      for (xml::String* buffer : {&path, &compose}) {
        void* grown = xmlRealloc(buffer->get(), capacity);
        if (grown == nullptr) return nullptr;  // both buffers are still owned and released
        // xmlRealloc has already disposed of the old block, so it is let go without freeing; reset
        // alone would free it twice.
        buffer->release();
        buffer->reset(static_cast<xmlChar*>(grown));
      }
    }
    // Fetched after the growth, which may have moved both buffers and left pathSoFar dangling.
    char* composed = reinterpret_cast<char*>(compose.get());
    char* built = reinterpret_cast<char*>(path.get());
    if (position > 0) {
      std::snprintf(composed, capacity, "%s%s[%d]%s", step.separator, name, position, built);
    } else {
      std::snprintf(composed, capacity, "%s%s%s", step.separator, name, built);
    }
    std::snprintf(built, capacity, "%s", composed);
    current = next;
  }
  return path.release();
}

}  // namespace vardex_test
