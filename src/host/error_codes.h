// The module's own error codes. Codes below 10000 belong to the host and are
// passed on unchanged.
#pragma once

#include <vector>

enum ErrorCode : int {
  HOST_TOO_OLD = 10001,
  SCHEMA_NOT_PARSEABLE = 10002,
  XPATH_CONTEXT_FAILED = 10003,
  NAMESPACE_BINDING_FAILED = 10004,
  XPATH_EVAL_FAILED = 10005,
  NULL_STRING_ARG = 10006,
  XPATH_COMPILE_FAILED = 10007,
  SAVE_FAILED = 10008,
  FILEID_NOT_VALID = 10010,
  DOC_CREATE_FAILED = 10011,
  NODE_CREATE_FAILED = 10012,
  INVALID_XML_NAME = 10013,
  SCHEMA_PARSER_CONTEXT_FAILED = 10014,
  SCHEMA_PARSE_FAILED = 10016,
  SCHEMA_VALID_CONTEXT_FAILED = 10017,
  // Text that would make a saved file unreadable, refused by the editing
  // functions before they change anything.
  INVALID_COMMENT_TEXT = 10018,
  INVALID_PI_TEXT = 10019,
};

struct ErrorInfo {
  int code;
  const char* name;
  const char* text;  // what the host shows the user for this code
};

// Every code above, once, in ascending order.
const std::vector<ErrorInfo>& error_table();
