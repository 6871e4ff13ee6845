// The record a module's XOPMain is handed and through which every later
// message reaches its entry point. The stand-in host has its own record
// (module.cpp); a host built with the XOP Toolkit also speaks Igor's own
// (xophost/igor), for a module linked with the toolkit's XOPSupport.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace xophost::detail {

class EntryRecord {
 public:
  virtual ~EntryRecord() = default;
  // What XOPMain takes: the record's handle, in the layout this record has.
  virtual void* handle() = 0;
  // What the module last gave SetXOPResult.
  virtual int64_t result() const = 0;
  // Sends a message with its items to the entry point the module set, and
  // returns its answer; 0 when the module set none.
  virtual int64_t send(int message, const std::vector<int64_t>& items) = 0;
};

// Igor's record (IORec) with its callback procedure; it keeps Igor64.exe's
// routines loaded while it lives. Throws std::runtime_error where the host
// was built without the XOP Toolkit or Igor64.exe cannot be loaded.
std::unique_ptr<EntryRecord> igor_interface_record();

}  // namespace xophost::detail
