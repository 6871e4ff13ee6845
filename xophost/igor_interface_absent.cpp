// A host built without the XOP Toolkit speaks only its own record; Igor's
// binary interface (xophost/igor) takes the toolkit's headers, which builds
// without it do not have.
#include <stdexcept>

#include "src/entry_record.h"
#include "xophost/host.h"

namespace xophost {

Interface default_interface() { return Interface::stand_in; }

namespace detail {

std::unique_ptr<EntryRecord> igor_interface_record() {
  throw std::runtime_error(
      "this host was built without the XOP Toolkit and cannot speak Igor's binary interface");
}

}  // namespace detail
}  // namespace xophost
