// libxml2's allocations made to fail, for the rows of a table that say what
// happens when libxml2 runs out of memory.
#pragma once

#include <libxml/xmlmemory.h>

#include <cstddef>

namespace vardex_test {

// While alive, makes libxml2 allocations fail: the nth call (1 = the next one)
// of xmlMalloc or of xmlMallocAtomic, or every call of xmlMalloc,
// xmlMallocAtomic, xmlRealloc and xmlMemStrdup. Every other call goes to the
// allocator that was installed before. One lives at a time.
class FailingXmlAllocation {
 public:
  enum Which { malloc_call, atomic_call, every_call };
  explicit FailingXmlAllocation(Which which, int nth = 1) {
    xmlGcMemGet(&saved_.free, &saved_.malloc, &saved_.atomic, &saved_.realloc, &saved_.strdup);
    active() = {which, nth, saved_};
    xmlGcMemSetup(saved_.free, &plain, &atomic, &resized, &copied);
  }
  ~FailingXmlAllocation() {
    xmlGcMemSetup(saved_.free, saved_.malloc, saved_.atomic, saved_.realloc, saved_.strdup);
  }
  FailingXmlAllocation(const FailingXmlAllocation&) = delete;
  FailingXmlAllocation& operator=(const FailingXmlAllocation&) = delete;

 private:
  struct Functions {
    xmlFreeFunc free;
    xmlMallocFunc malloc;
    xmlMallocFunc atomic;
    xmlReallocFunc realloc;
    xmlStrdupFunc strdup;
  };
  struct Plan {
    Which which;
    int remaining;
    Functions real;
  };
  static Plan& active() {
    static Plan plan;
    return plan;
  }
  // Whether this call of a function of kind `which` fails.
  static bool fails(Which which) {
    Plan& plan = active();
    if (plan.which == every_call) return true;
    return plan.which == which && plan.remaining > 0 && --plan.remaining == 0;
  }
  static void* plain(size_t size) {
    return fails(malloc_call) ? nullptr : active().real.malloc(size);
  }
  static void* atomic(size_t size) {
    return fails(atomic_call) ? nullptr : active().real.atomic(size);
  }
  static void* resized(void* block, size_t size) {
    return fails(every_call) ? nullptr : active().real.realloc(block, size);
  }
  static char* copied(const char* text) {
    return fails(every_call) ? nullptr : active().real.strdup(text);
  }

  Functions saved_{};
};

}  // namespace vardex_test
