#include "edit/text_rules.h"

#include <libxml/encoding.h>
#include <libxml/valid.h>

#include "xml/encodings.h"
#include "xml/xml_names.h"
#include "xml/xml_ptr.h"

namespace vardex {

namespace {

// Decodes all of `encoded` into `decoded`; false when the decoder stalls.
bool decode_all(xmlCharEncodingHandler* handler, xmlBuffer* encoded, xmlBuffer* decoded) {
  while (xmlBufferLength(encoded) > 0) {
    const int before = xmlBufferLength(encoded);
    // A call converts as much as the room it makes allows; one that converts
    // nothing will not convert more when called again.
    xmlCharEncInFunc(handler, decoded, encoded);
    if (xmlBufferLength(encoded) == before) return false;
  }
  return true;
}

}  // namespace

bool is_attribute_name(const std::string& name) {
  const auto split = qualified_name(name);
  return split && split->prefix != "xmlns" && !(split->prefix.empty() && split->local == "xmlns");
}

// The text is encoded as a save would and decoded as a reopening would; it
// fits when it comes back as it went. libxml2's encoder puts "&#N;" in place
// of a character it cannot write, so text of its own holding "&" says nothing
// by its output alone, and in a two-byte encoding any byte may be a "&".
bool fits_document_encoding(xmlDoc* doc, const std::string& text) {
  if (doc == nullptr || doc->encoding == nullptr) return true;  // written as UTF-8
  const xml::EncodingHandler handler(xml::open_encoding(
      xml::chars(doc->encoding), static_cast<xmlCharEncFlags>(XML_ENC_INPUT | XML_ENC_OUTPUT)));
  if (!handler) return true;  // UTF-8, or an encoding the document cannot be written in at all
  const xml::Buffer in(xmlBufferCreate());
  const xml::Buffer encoded(xmlBufferCreate());
  const xml::Buffer decoded(xmlBufferCreate());
  if (!in || !encoded || !decoded ||
      xmlBufferAdd(in.get(), xml::bytes(text), static_cast<int>(text.size())) != 0 ||
      xmlCharEncOutFunc(handler.get(), encoded.get(), in.get()) < 0 ||
      !decode_all(handler.get(), encoded.get(), decoded.get()))
    return false;
  return text.compare(0, std::string::npos, xml::chars(xmlBufferContent(decoded.get())),
                      static_cast<size_t>(xmlBufferLength(decoded.get()))) == 0;
}

bool has_spaces_to_normalise(const std::string& value) {
  return !value.empty() &&
         (value.front() == ' ' || value.back() == ' ' || value.find("  ") != std::string::npos);
}

bool attribute_value_reads_back(xmlDoc* doc, const xmlNode* element, const xmlNs* ns,
                                const xmlChar* name, const std::string& value) {
  // Only the internal subset is ever read, so only it types attributes.
  if (doc->intSubset == nullptr || !has_spaces_to_normalise(value)) return true;
  // The parser looks the declaration up by the names as the file writes them.
  std::string elementName = xml::chars(element->name);
  if (element->ns != nullptr && element->ns->prefix != nullptr)
    elementName = std::string(xml::chars(element->ns->prefix)) + ":" + elementName;
  const xmlAttribute* declaration = xmlGetDtdQAttrDesc(doc->intSubset, xml::bytes(elementName),
                                                       name, ns != nullptr ? ns->prefix : nullptr);
  return declaration == nullptr || declaration->atype == XML_ATTRIBUTE_CDATA;
}

std::string with_xml_line_ends(const std::string& text) {
  std::string ended;
  ended.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      ended += text[i];
    } else if (i + 1 == text.size() || text[i + 1] != '\n') {
      ended += '\n';
    }
  }
  return ended;
}

std::string processing_instruction_data(const std::string& text) {
  const std::string ended = with_xml_line_ends(text);
  const size_t start = ended.find_first_not_of(" \t\n");
  return start == std::string::npos ? std::string() : ended.substr(start);
}

bool is_comment_text(const std::string& text) {
  return text.find("--") == std::string::npos && (text.empty() || text.back() != '-');
}

bool is_processing_instruction_text(const std::string& text) {
  return text.find("?>") == std::string::npos;
}

}  // namespace vardex
