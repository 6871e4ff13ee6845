/*
 * Answers a module's calls from the record behind the handle last given to use_record. Each
 * routine goes through record(), which yields null when no handle is set or the handle points at
 * null; reads then give 0 and writes are dropped.
 */
#include "entry_protocol.h"

#include "faults.h"

int igorVersion = 0;

namespace xophost::detail {
namespace {

IORecHandle& current() {
  static IORecHandle record = nullptr;
  return record;
}

XOPRecord* record() { return current() == nullptr ? nullptr : *current(); }

}  // namespace

void use_record(IORecHandle handle) noexcept { current() = handle; }

}  // namespace xophost::detail

using namespace xophost::detail;

extern "C" {

void XOPInit(IORecHandle ioRecHandle) {
  count_call("XOPInit");
  use_record(ioRecHandle);
  igorVersion = record() == nullptr ? 0 : record()->hostVersion;
}

void SetXOPEntry(void (*entryPoint)(void)) {
  count_call("SetXOPEntry");
  if (record() != nullptr) record()->entry = entryPoint;
}

int GetXOPMessage(void) {
  count_call("GetXOPMessage");
  return record() == nullptr ? 0 : record()->message;
}

int64_t GetXOPItem(int itemNumber) {
  count_call("GetXOPItem");
  const XOPRecord* current = record();
  // The index must lie below both itemCount and the array's own length, so an itemCount larger
  // than the array cannot cause a read past its end.
  if (current == nullptr || itemNumber < 0 || itemNumber >= current->itemCount ||
      itemNumber >= static_cast<int>(sizeof current->items / sizeof current->items[0]))
    return 0;
  return current->items[itemNumber];
}

void SetXOPResult(int64_t result) {
  count_call("SetXOPResult");
  if (record() != nullptr) record()->result = result;
}

}  // extern "C"
