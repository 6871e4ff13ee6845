// The module's entry point and message handler.
#include <libxml/parser.h>

#include "entry/call_reports.h"
#include "entry/function_table.h"
#include "host/XOP.h"
#include "host/error_codes.h"
#include "store/close_document.h"

namespace vardex {

namespace {

constexpr int kOldestHost = 700;  // Igor Pro 7.00

int64_t answer(int message) {
  switch (message) {
    // An index that no row has gives a null function, so the host is answered 0.
    case FUNCADDRS: return reinterpret_cast<int64_t>(function_of(GetXOPItem(0)));
    case NEW:
      xmlInitParser();
      forget_last_errors();
      return close_all_without_saving();
    case CLEANUP: {
      const int code = close_all_without_saving();
      // Frees libxml2's global state, so it comes only after the documents are closed.
      xmlCleanupParser();
      return code;
    }
    default: return 0;
  }
}

void XOPEntry() {
  int64_t result = 0;
  try {
    result = answer(GetXOPMessage());
  } catch (...) {
    // An exception must not unwind into the host that called this, so it becomes a code.
    result = NOMEM;
  }
  SetXOPResult(result);
}

}  // namespace

}  // namespace vardex

using namespace vardex;

HOST_IMPORT int XOPMain(IORecHandle ioRecHandle) {
  XOPInit(ioRecHandle);
  SetXOPEntry(XOPEntry);
  // Needs XOPInit to have run, as that sets igorVersion; 6.37 arrives as 637 and is refused.
  if (igorVersion < kOldestHost) {
    SetXOPResult(HOST_TOO_OLD);
    return 1;
  }
  SetXOPResult(0);
  return 0;
}
