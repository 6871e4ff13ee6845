// XMLschemaValidate: checks an open document, as it stands in memory, against
// an XML Schema read from a file on this call.
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include "document/backslash_schema_locations.h"
#include "document/local_schema_resources.h"
#include "document/nested_schema_loader.h"
#include "document/validation_undo.h"
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "platform/files.h"
#include "store/path_resolution.h"
#include "store/registry.h"
#include "xml/error_collector.h"
#include "xml/error_lines.h"
#include "xml/parse_document.h"

using namespace vardex;

namespace {
constexpr const char* kCannotBeOpened =
    "XMLschemaValidate: File(path) to schema doesn't exist, or file can't be opened\r";
}  // namespace

extern "C" int XMLschemaValidate(XMLschemaValidateStruct* p) {
  const StringArg schemaFileName(p->schemaFileName);
  const OpenDocument* document = document_of(p->fileID);
  if (document == nullptr) return FILEID_NOT_VALID;

  char path[kLongestPath + 1];
  if (const int code = resolve_path(schemaFileName.handle(), path)) return code;
  platform::File file = platform::open_for_reading(path);
  if (!file.is_open()) {
    XOPNotice(kCannotBeOpened);
    return FILE_NOT_FOUND;
  }

  // Declared so that they are released in the reverse order: validation
  // context, compiled schema, parser context, schema document; the loader is
  // restored after them and the Handle disposed of last.
  const LocalSchemaResources localOnly(path);
  ErrorCollector schemaReasons(path);
  const auto failed = [&schemaReasons](int code) {
    print_reasons(schemaReasons.errors());
    return code;
  };
  ReadRefusal refusal;
  const xml::Doc schemaDoc(read_file(file, path, XML_PARSE_NONET, refusal));
  if (refusal) {
    XOPNotice(kCannotBeOpened);
    report_read_refusal(schemaReasons, refusal);
    return FILE_NOT_FOUND;
  }
  if (!schemaDoc) return failed(SCHEMA_NOT_PARSEABLE);
  if (write_backslash_locations_as_uris(schemaDoc.get()) == LocationRewrite::kOutOfMemory)
    return NOMEM;
  const xml::SchemaParserCtxt parser(xmlSchemaNewDocParserCtxt(schemaDoc.get()));
  if (!parser) return failed(SCHEMA_PARSER_CONTEXT_FAILED);
  rewrite_backslash_locations_of_nested_schemas(parser.get());
  const xml::Schema schema(xmlSchemaParse(parser.get()));
  if (!schema || localOnly.refused_any()) return failed(SCHEMA_PARSE_FAILED);
  const xml::SchemaValidCtxt validator(xmlSchemaNewValidCtxt(schema.get()));
  if (!validator) return failed(SCHEMA_VALID_CONTEXT_FAILED);
  // Named here, the document's file comes with each report, also for a
  // document XMLcreateFile made, which has no URL of its own. (libxml2 2.9
  // also looked for the file by walking back over every node before the one
  // that failed, for every report, unless it was named; 2.13 and later take
  // it from the node's document.) A document read from a string has none.
  if (document->has_file()) xmlSchemaValidateSetFilename(validator.get(), document->path().c_str());
  const ErrorCollector documentReasons;

  // Any non-zero answer, an invalid document or a validation that could not
  // run, leaves the result at the failure result, 0. The document is left as
  // it was.
  const ValidationUndo undo(document->doc());
  if (xmlSchemaValidateDoc(validator.get(), document->doc()) == 0) {
    p->result = 1;
  } else {
    print_reasons(documentReasons.errors());
  }
  return 0;
}
