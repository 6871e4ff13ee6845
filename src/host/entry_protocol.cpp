// The entry protocol an XOP carries inside itself, as the toolkit's XOPSupport
// does (a build against the toolkit takes XOPSupport's in place of this file):
// XOPInit keeps the host's record, and every later call reads or writes it.
// The host only fills the record before each message and reads its answer.
#include "host/XOP.h"

namespace {

IORecHandle record = nullptr;

XOPRecord* current() { return record == nullptr ? nullptr : *record; }

}  // namespace

extern "C" {

int igorVersion = 0;

void XOPInit(IORecHandle ioRecHandle) {
  record = ioRecHandle;
  igorVersion = current() == nullptr ? 0 : current()->hostVersion;
}

void SetXOPEntry(void (*entryPoint)(void)) {
  if (current() != nullptr) current()->entry = entryPoint;
}

int GetXOPMessage(void) { return current() == nullptr ? 0 : current()->message; }

int64_t GetXOPItem(int itemNumber) {
  const XOPRecord* message = current();
  const int slots = static_cast<int>(sizeof message->items / sizeof message->items[0]);
  if (message == nullptr || itemNumber < 0 || itemNumber >= message->itemCount ||
      itemNumber >= slots)
    return 0;
  return message->items[itemNumber];
}

void SetXOPResult(int64_t result) {
  if (current() != nullptr) current()->result = result;
}

}  // extern "C"
