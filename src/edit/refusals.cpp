/*
 * Looks a refusal code up in a small table, prints the line found and hands the code back
 * unchanged, so callers can wrap a result in the call.
 */
#include "edit/refusals.h"

#include <string>

#include "host/XOP.h"
#include "host/error_codes.h"

namespace vardex {

namespace {

struct RefusalLine {
  int code;
  const char* line;
};

const RefusalLine kLines[] = {
    {INVALID_COMMENT_TEXT, "A comment can't hold \"--\" or end with \"-\""},
    {INVALID_PI_TEXT, "A processing instruction can't hold \"?>\""},
    {INVALID_TEXT, "Text must be UTF-8 made of XML characters"},
    {UNENCODABLE_TEXT, "The document's encoding lacks a character of the text"},
    {DUPLICATE_ID, "Two elements can't have the same ID"},
    {TOO_DEEP, "An element can't lie deeper than 2048 levels"},
    {SPACED_VALUE, "The attribute's type drops outer spaces and joins runs of them"},
};

}  // namespace

int report_refusal(const char* function, int code) {
  // A code with no row, such as NOMEM, falls through and prints nothing.
  for (const RefusalLine& refusal : kLines) {
    if (refusal.code == code) {
      // The joined string lives until XOPNotice returns, so its pointer stays valid throughout the
      // call.
      XOPNotice((std::string(function) + ": " + refusal.line + "\r").c_str());
      break;
    }
  }
  return code;
}

}  // namespace vardex
