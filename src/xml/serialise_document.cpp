#include "xml/serialise_document.h"

#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

#include <memory>
#include <string>

#include "xml/encodings.h"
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

bool is_utf8(const char* name) { return xmlParseCharEncoding(name) == XML_CHAR_ENCODING_UTF8; }

// The declaration libxml2 writes, naming the encoding `name` (none for null).
std::string declaration(const xmlDoc* doc, const char* name) {
  std::string text = "<?xml version=\"";
  text += doc->version != nullptr ? xml::chars(doc->version) : "1.0";
  text += "\"";
  if (name != nullptr) text += std::string(" encoding=\"") + name + "\"";
  if (doc->standalone == 0) text += " standalone=\"no\"";
  if (doc->standalone == 1) text += " standalone=\"yes\"";
  return text + "?>\n";
}

// Takes all of it, or fails (libxml2 writes again what a callback leaves).
int write_to_buffer(void* context, const char* bytes, int count) {
  const int written = xmlOutputBufferWrite(static_cast<xmlOutputBuffer*>(context), count, bytes);
  return written < 0 ? -1 : count;
}

struct CloseOutputBuffer {
  void operator()(xmlOutputBuffer* buffer) const { xmlOutputBufferClose(buffer); }
};
using OutputBuffer = std::unique_ptr<xmlOutputBuffer, CloseOutputBuffer>;

bool save(xmlSaveCtxt* context, xmlDoc* doc) {
  if (context == nullptr) return false;
  const long dumped = xmlSaveDoc(context, doc);
  return xmlSaveClose(context) >= 0 && dumped >= 0;
}

}  // namespace

bool serialise_document(xmlDoc* doc, TextEncoding encoding, const ByteSink& sink) {
  // Every text the module writes, saved or printed, passes here: indented
  // whatever libxml2's process-wide default of indentation.
  const int options = XML_SAVE_FORMAT | XML_SAVE_INDENT | XML_SAVE_NO_XHTML | XML_SAVE_AS_XML;
  Output output{sink};
  const char* own = xml::chars(doc->encoding);
  const bool printed = encoding == TextEncoding::utf8;
  // Saved without a declared encoding, libxml2 writes ASCII, with references
  // for the rest, and declares none.
  if (own == nullptr && !printed)
    return save(xmlSaveToIO(&write_to_sink, nullptr, &output, nullptr, options), doc) &&
           !output.refused;

  // Otherwise libxml2 writes the text as UTF-8 and the module writes the
  // declaration: with the document's own name for its encoding, or printed,
  // with UTF-8 where the document declares another (libxml2 would name its
  // own encoding there) and none where it declares none. Saved in another
  // encoding than UTF-8, the text goes through its converter, found as the
  // document's was when it was read (libxml2's writer would look for
  // libxml2's own alone); libxml2 writes a character the encoding lacks as a
  // character reference.
  const char* declared = printed && own != nullptr && !is_utf8(own) ? "UTF-8" : own;
  xml::EncodingHandler encoder;
  if (declared != nullptr && !is_utf8(declared)) {
    encoder = xml::open_encoding(declared, XML_ENC_OUTPUT);
    if (!encoder) return false;  // an encoding neither libxml2 nor the system knows
  }
  const auto write_all = [&](xmlOutputWriteCallback write, void* context) {
    const std::string text = declaration(doc, declared);
    return write(context, text.data(), static_cast<int>(text.size())) >= 0 &&
           save(xmlSaveToIO(write, nullptr, context, "UTF-8", options | XML_SAVE_NO_DECL), doc);
  };
  if (!encoder) return write_all(&write_to_sink, &output) && !output.refused;

  const OutputBuffer converted(
      xmlOutputBufferCreateIO(&write_to_sink, nullptr, &output, encoder.get()));
  if (!converted) return false;
  encoder.release();  // the buffer closes it
  return write_all(&write_to_buffer, converted.get()) &&
         xmlOutputBufferFlush(converted.get()) >= 0 && !output.refused;
}

std::optional<std::string> serialised_text(xmlDoc* doc, TextEncoding encoding) {
  std::string text;
  const bool whole = serialise_document(doc, encoding, [&](const char* bytes, size_t count) {
    text.append(bytes, count);
    return true;
  });
  if (!whole) return std::nullopt;
  return text;
}

}  // namespace vardex
