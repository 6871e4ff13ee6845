#include "xml/entity_loader_guard.h"

namespace vardex {

namespace {
// Calls come on the host's one thread; the innermost guard decides.
EntityLoaderGuard* active = nullptr;
}  // namespace

EntityLoaderGuard::EntityLoaderGuard(Locate locate)
    : locate_(std::move(locate)), previous_(xmlGetExternalEntityLoader()), outer_(active) {
  active = this;
  xmlSetExternalEntityLoader(&EntityLoaderGuard::load);
}

EntityLoaderGuard::~EntityLoaderGuard() {
  active = outer_;
  xmlSetExternalEntityLoader(previous_);
}

xmlParserInputPtr EntityLoaderGuard::load(const char* url, const char* id,
                                          xmlParserCtxtPtr context) {
  if (active == nullptr || url == nullptr) return nullptr;
  // Called from inside libxml2, so nothing may escape: without memory for the
  // location the resource is not loaded.
  std::optional<std::string> location;
  try {
    location = active->locate_(url);
  } catch (...) {
    return nullptr;
  }
  return location ? active->previous_(location->c_str(), id, context) : nullptr;
}

}  // namespace vardex
