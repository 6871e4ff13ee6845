// The module's own error codes. Codes below 10000 belong to the host and are
// passed on unchanged.
#pragma once

#include <vector>

namespace vardex {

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
  // Text that is not UTF-8 made of XML characters, refused by the editing
  // functions for the same reason.
  INVALID_TEXT = 10020,
  // Text a comment, processing instruction or CDATA section would hold that
  // the document's own encoding cannot: it would be saved as a character
  // reference, which reads back there as literal text.
  UNENCODABLE_TEXT = 10021,
  // An ID value another attribute already holds, or that the edit would give
  // to two attributes at once.
  DUPLICATE_ID = 10022,
  // An element deeper than the parser reads back.
  TOO_DEEP = 10023,
  // A new document on the file of an open one: each would replace the other's
  // saves, and on Windows neither could save while the other holds the file.
  FILE_OF_OPEN_DOCUMENT = 10024,
  // A value with outer spaces or a run of them, for an attribute the DTD
  // declares of a type that a parser reads without them.
  SPACED_VALUE = 10025,
  // A save of a document read from a string, which has no file.
  DOCUMENT_HAS_NO_FILE = 10026,
  // Text of a document that a save would refuse to write, asked for as a string.
  DOCUMENT_TEXT_REFUSED = 10027,
  // A locations text that is not URL=path pairs separated by spaces.
  LOCATIONS_INVALID = 10028,
};

struct ErrorInfo {
  int code;
  const char* name;
  const char* text;  // what the host shows the user for this code
};

// Every code above, once, in ascending order.
const std::vector<ErrorInfo>& error_table();

}  // namespace vardex
