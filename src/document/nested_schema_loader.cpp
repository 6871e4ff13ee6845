#include "document/nested_schema_loader.h"

#include <libxml/parserInternals.h>
#include <libxml/uri.h>

#include "document/backslash_schema_locations.h"
#include "platform/files.h"
#include "xml/xml_ptr.h"

namespace vardex {

namespace {

// `context` is the parser libxml2 made for the resource (no data of our own
// is given, so libxml2 passes its context).
xmlParserErrors load(void* context, const char* url, const char* publicId, xmlResourceType type,
                     xmlParserInputFlags, xmlParserInput** out) {
  auto* parser = static_cast<xmlParserCtxt*>(context);
  // What libxml2 2.15.4 does with a resource when no loader is set.
  const xml::String canonic(xmlCanonicPath(BAD_CAST url));
  if (!canonic) return XML_ERR_NO_MEMORY;
  const auto open = [&] {
    return xmlGetExternalEntityLoader()(reinterpret_cast<const char*>(canonic.get()), publicId,
                                        parser);
  };
  *out = open();
  // A DTD or an entity of a schema is not a schema.
  if (*out == nullptr || type != XML_RESOURCE_MAIN_DOCUMENT) return XML_ERR_OK;

  const xml::ParserCtxt reader(xmlNewParserCtxt());
  if (!reader) {
    xmlFreeInputStream(*out);
    *out = nullptr;
    return XML_ERR_NO_MEMORY;
  }
  // The schema parser's own options; what goes wrong here libxml2 meets and
  // reports itself when it reads the file.
  xmlCtxtUseOptions(reader.get(), XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  const xml::Doc schema(xmlCtxtParseDocument(reader.get(), *out));
  *out = nullptr;
  const LocationRewrite rewrite =
      schema ? write_backslash_locations_as_uris(schema.get()) : LocationRewrite::kUnchanged;
  if (rewrite == LocationRewrite::kOutOfMemory) return XML_ERR_NO_MEMORY;
  if (rewrite == LocationRewrite::kUnchanged) {
    // Read again as it is, so that libxml2's reports name the file's own lines.
    *out = open();
    return XML_ERR_OK;
  }
  xmlChar* text = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(schema.get(), &text, &size, "UTF-8");
  const xml::String rewritten(text);
  if (!rewritten) return XML_ERR_NO_MEMORY;
  const char* base = schema->URL != nullptr ? reinterpret_cast<const char*>(schema->URL) : url;
  *out = xmlNewInputFromMemory(base, rewritten.get(), static_cast<size_t>(size),
                               static_cast<xmlParserInputFlags>(0));
  return *out != nullptr ? XML_ERR_OK : XML_ERR_NO_MEMORY;
}

}  // namespace

void rewrite_backslash_locations_of_nested_schemas(xmlSchemaParserCtxt* parser) {
  if (platform::backslash_separates_names()) xmlSchemaSetResourceLoader(parser, &load, nullptr);
}

}  // namespace vardex
