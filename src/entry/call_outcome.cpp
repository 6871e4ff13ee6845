/*
 * Judges a finished call twice: whether it failed, and which code the host gets. The two are
 * independent, since a withheld code still counts as a failure, so ends_in_failure needs the
 * function's own code, not the one code_for_host may have turned into 0.
 */
#include "entry/call_outcome.h"

#include "host/error_codes.h"

namespace vardex {

namespace {

bool withholds(int code, Withheld withheld) {
  switch (withheld) {
    case Withheld::xpath_failures:
      switch (code) {
        case XPATH_CONTEXT_FAILED:
        case NAMESPACE_BINDING_FAILED:
        case XPATH_EVAL_FAILED:
        case XPATH_COMPILE_FAILED:
        case FILEID_NOT_VALID: return true;
        default: return false;
      }
    case Withheld::fileid_only: return code == FILEID_NOT_VALID;
    case Withheld::nothing: break;
  }
  return false;
}

}  // namespace

bool ends_in_failure(FailsWhen rule, int code, double result, bool gaveReasons) {
  switch (rule) {
    case FailsWhen::code_alone: return code != 0;
    case FailsWhen::negative_result: return code != 0 || result < 0;
    case FailsWhen::result_not_one: return code != 0 || result != 1;
    case FailsWhen::code_or_reasons: return code != 0 || gaveReasons;
    case FailsWhen::never: break;
  }
  return false;
}

// Under fileid_only, FILEID_NOT_VALID becomes 0 while XPATH_EVAL_FAILED passes unchanged.
int code_for_host(int code, Withheld withheld) { return withholds(code, withheld) ? 0 : code; }

}  // namespace vardex
