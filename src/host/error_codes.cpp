/*
 * Pairs the module's own error codes with their names and the sentences the host shows the user.
 * The table is built once, on the first call, and handed out by reference, so its readers share
 * one unchanging copy. Rows are written with the enum constants, so renumbering a code in the
 * header carries over here, while a new code needs a row of its own, put where the ascending order
 * holds.
 */
#include "host/error_codes.h"

namespace vardex {

// Look a code up by its `code` field, not by its distance from the first one, because the
// numbering has gaps at 10009 and 10015. FILEID_NOT_VALID, 10010, is at index 8 and not 9, and
// LOCATIONS_INVALID, 10028, is at index 25 and not 27.
const std::vector<ErrorInfo>& error_table() {
  // Limits quoted in the texts, such as 2048 levels or 10,000,000 bytes, are plain words computed
  // from no constant, so a changed limit needs its text changed too.
  static const std::vector<ErrorInfo> table = {
      {HOST_TOO_OLD, "HOST_TOO_OLD", "Vardex requires Igor Pro 7.00 or later."},
      {SCHEMA_NOT_PARSEABLE, "SCHEMA_NOT_PARSEABLE", "The schema file is not parseable XML."},
      {XPATH_CONTEXT_FAILED, "XPATH_CONTEXT_FAILED",
       "No XPath context could be made for the document."},
      {NAMESPACE_BINDING_FAILED, "NAMESPACE_BINDING_FAILED",
       "The namespace text is not a list of prefix=URI bindings, or a binding was refused."},
      {XPATH_EVAL_FAILED, "XPATH_EVAL_FAILED", "The XPath expression could not be evaluated."},
      {NULL_STRING_ARG, "NULL_STRING_ARG", "A string argument is a null string."},
      {XPATH_COMPILE_FAILED, "XPATH_COMPILE_FAILED", "The XPath expression does not compile."},
      {SAVE_FAILED, "SAVE_FAILED", "The document could not be written to its file."},
      {FILEID_NOT_VALID, "FILEID_NOT_VALID", "No open XML document has that file ID."},
      {DOC_CREATE_FAILED, "DOC_CREATE_FAILED", "No new XML document could be made."},
      {NODE_CREATE_FAILED, "NODE_CREATE_FAILED",
       "The root element could not be made or attached, or its namespace can't be declared "
       "as given."},
      {INVALID_XML_NAME, "INVALID_XML_NAME",
       "The name given is not a valid XML name, or is longer than the 10,000,000 bytes a "
       "name may have."},
      {SCHEMA_PARSER_CONTEXT_FAILED, "SCHEMA_PARSER_CONTEXT_FAILED",
       "No schema parser context could be made."},
      {SCHEMA_PARSE_FAILED, "SCHEMA_PARSE_FAILED",
       "The schema document is not a valid XML Schema."},
      {SCHEMA_VALID_CONTEXT_FAILED, "SCHEMA_VALID_CONTEXT_FAILED",
       "No schema validation context could be made."},
      {INVALID_COMMENT_TEXT, "INVALID_COMMENT_TEXT",
       "A comment can't hold \"--\" or end with \"-\": the saved file could not be read again."},
      {INVALID_PI_TEXT, "INVALID_PI_TEXT",
       "A processing instruction can't hold \"?>\": the saved file could not be read again."},
      {INVALID_TEXT, "INVALID_TEXT",
       "The text is not UTF-8 made of XML characters: the saved file could not be read again."},
      {UNENCODABLE_TEXT, "UNENCODABLE_TEXT",
       "The document's encoding lacks a character of the text, which a comment, processing "
       "instruction or CDATA section would hold: the saved file would read back otherwise."},
      {DUPLICATE_ID, "DUPLICATE_ID",
       "Two elements would have the same ID: the saved file would read back otherwise."},
      {TOO_DEEP, "TOO_DEEP",
       "An element can't lie deeper than 2048 levels: the saved file could not be read again."},
      {FILE_OF_OPEN_DOCUMENT, "FILE_OF_OPEN_DOCUMENT",
       "An open XML document has that file: close it before making a new document on it."},
      {SPACED_VALUE, "SPACED_VALUE",
       "The document's DTD gives the attribute a type that drops outer spaces and joins runs of "
       "them: the saved file would read back otherwise."},
      {DOCUMENT_HAS_NO_FILE, "DOCUMENT_HAS_NO_FILE",
       "The XML document was read from a string and has no file: XMLsaveCopy writes it to one."},
      {DOCUMENT_TEXT_REFUSED, "DOCUMENT_TEXT_REFUSED",
       "The XML document's text would not read back, so it was not made."},
      {LOCATIONS_INVALID, "LOCATIONS_INVALID",
       "The schema locations must be URL=path pairs separated by spaces."},
  };
  // The reference, and the literals its rows point to, outlive the call, so callers may keep
  // pointers to the texts.
  return table;
}

}  // namespace vardex
