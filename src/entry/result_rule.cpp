/*
 * Turns the code a function ended with into the one the host gets: a withheld code becomes 0, any
 * other passes unchanged, and under `nothing` even FILEID_NOT_VALID goes through.
 */
#include "entry/result_rule.h"

#include "host/error_codes.h"

namespace vardex {

int code_for_host(int code, Withheld withheld) {
  switch (withheld) {
    case Withheld::xpath_failures:
      switch (code) {
        case XPATH_CONTEXT_FAILED:
        case NAMESPACE_BINDING_FAILED:
        case XPATH_EVAL_FAILED:
        case XPATH_COMPILE_FAILED:
        case FILEID_NOT_VALID:
          return 0;
        default:
          return code;
      }
    case Withheld::fileid_only:
      return code == FILEID_NOT_VALID ? 0 : code;
    case Withheld::nothing:
      break;
  }
  return code;
}

}  // namespace vardex
