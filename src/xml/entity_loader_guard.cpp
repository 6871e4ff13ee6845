#include "xml/entity_loader_guard.h"

namespace vardex {

namespace {
// Calls come on the host's one thread; the innermost guard decides.
EntityLoaderGuard* active = nullptr;
}  // namespace

EntityLoaderGuard::EntityLoaderGuard(std::function<bool(const char*)> allow)
    : allow_(std::move(allow)), previous_(xmlGetExternalEntityLoader()), outer_(active) {
  active = this;
  xmlSetExternalEntityLoader(&EntityLoaderGuard::load);
}

EntityLoaderGuard::~EntityLoaderGuard() {
  active = outer_;
  xmlSetExternalEntityLoader(previous_);
}

xmlParserInputPtr EntityLoaderGuard::load(const char* url, const char* id,
                                          xmlParserCtxtPtr context) {
  if (active == nullptr || url == nullptr || !active->allow_(url)) return nullptr;
  return active->previous_(url, id, context);
}

}  // namespace vardex
