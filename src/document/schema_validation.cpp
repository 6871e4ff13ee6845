#include "document/schema_validation.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <optional>
#include <string>
#include <vector>

#include "document/backslash_schema_locations.h"
#include "document/local_schema_resources.h"
#include "document/nested_schema_loader.h"
#include "document/schema_locations.h"
#include "document/validation_undo.h"
#include "host/error_codes.h"
#include "platform/files.h"
#include "store/path_resolution.h"
#include "store/registry.h"
#include "xml/error_collector.h"
#include "xml/error_lines.h"
#include "xml/file_reason.h"
#include "xml/parse_document.h"

namespace vardex {

namespace {

// The folder of `path` with its last separator, or "" for a name alone.
std::string folder_of(const std::string& path) {
  const size_t cut = path.find_last_of(platform::backslash_separates_names() ? "/\\" : "/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

int read_copies(const StringArg& locations, const char* function, const std::string& schemaPath,
                SchemaCopies& copies) {
  if (!locations.present()) return USING_NULL_STRVAR;
  const std::string text = locations.text();
  const std::optional<std::vector<SchemaLocationCopy>> pairs = read_schema_locations(text);
  if (!pairs) {
    XOPNotice(
        (std::string(function) + ": The locations are not URL=path pairs separated by spaces\r")
            .c_str());
    return LOCATIONS_INVALID;
  }
  for (const SchemaLocationCopy& pair : *pairs) {
    char path[kLongestPath + 1];
    if (const int code = resolve_path_text(std::string(pair.path), path)) return code;
    copies[std::string(pair.url)] =
        platform::is_relative(path) ? folder_of(schemaPath) + path : path;
  }
  return 0;
}

}  // namespace

int validate_against_schema(double fileID, const StringArg& schemaFileName,
                            const StringArg* locations, const char* function, double& result) {
  const OpenDocument* document = document_of(fileID);
  if (document == nullptr) return FILEID_NOT_VALID;

  char path[kLongestPath + 1];
  if (const int code = resolve_path(schemaFileName.handle(), path)) return code;
  SchemaCopies copies;
  if (locations != nullptr)
    if (const int code = read_copies(*locations, function, path, copies)) return code;
  const std::string cannotBeOpened =
      std::string(function) + ": File(path) to schema doesn't exist, or file can't be opened\r";
  platform::File file = open_or_report(path, cannotBeOpened.c_str());
  if (!file.is_open()) return FILE_NOT_FOUND;

  // Declared so that they are released in the reverse order: validation
  // context, compiled schema, parser context, schema document; the loader is
  // restored after them and the reasons' collector ends last.
  ErrorCollector schemaReasons(path);
  const LocalSchemaResources localOnly(path, copies, schemaReasons);
  const auto failed = [&schemaReasons](int code) {
    print_reasons(schemaReasons.errors());
    return code;
  };
  ReadRefusal refusal;
  const xml::Doc schemaDoc(read_file(file, path, XML_PARSE_NONET, refusal));
  if (refusal) {
    XOPNotice(cannotBeOpened.c_str());
    report_read_refusal(schemaReasons, path, refusal);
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
    result = 1;
  } else {
    print_reasons(documentReasons.errors());
  }
  return 0;
}

}  // namespace vardex
