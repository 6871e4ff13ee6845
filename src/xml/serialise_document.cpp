#include "xml/serialise_document.h"

#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

#include <string>

#include "xml/xml_ptr.h"

namespace vardex {

namespace {

struct Output {
  const ByteSink& sink;
  bool refused = false;
};

int write_to_sink(void* context, const char* bytes, int count) {
  Output& output = *static_cast<Output*>(context);
  try {
    if (output.sink(bytes, static_cast<size_t>(count))) return count;
  } catch (...) {
    // Nothing may cross back into libxml2; the write fails instead.
  }
  output.refused = true;
  return -1;
}

bool declares_utf8(const xmlDoc* doc) {
  return doc->encoding != nullptr &&
         xmlParseCharEncoding(xml::chars(doc->encoding)) == XML_CHAR_ENCODING_UTF8;
}

// The declaration libxml2 writes, with UTF-8 in place of the document's own
// encoding name.
std::string utf8_declaration(const xmlDoc* doc) {
  std::string text = "<?xml version=\"";
  text += doc->version != nullptr ? xml::chars(doc->version) : "1.0";
  text += "\"";
  if (doc->encoding != nullptr) text += " encoding=\"UTF-8\"";
  if (doc->standalone == 0) text += " standalone=\"no\"";
  if (doc->standalone == 1) text += " standalone=\"yes\"";
  return text + "?>\n";
}

}  // namespace

bool serialise_document(xmlDoc* doc, TextEncoding encoding, const ByteSink& sink) {
  // Every text the module writes, saved or printed, passes here: indented
  // whatever libxml2's process-wide default of indentation.
  int options = XML_SAVE_FORMAT | XML_SAVE_INDENT | XML_SAVE_NO_XHTML | XML_SAVE_AS_XML;
  const char* encodingName = xml::chars(doc->encoding);
  // A document declared UTF-8 prints as its file holds it; any other is
  // converted, and libxml2 would name its own encoding in the declaration.
  const bool converted = encoding == TextEncoding::utf8 && !declares_utf8(doc);
  if (converted) {
    options |= XML_SAVE_NO_DECL;
    encodingName = "UTF-8";
  }

  if (converted) {
    const std::string declaration = utf8_declaration(doc);
    if (!sink(declaration.data(), declaration.size())) return false;
  }
  Output output{sink};
  xmlSaveCtxt* context = xmlSaveToIO(&write_to_sink, nullptr, &output, encodingName, options);
  if (context == nullptr) return false;
  const long dumped = xmlSaveDoc(context, doc);
  const int flushed = xmlSaveClose(context);
  return dumped >= 0 && flushed >= 0 && !output.refused;
}

}  // namespace vardex
