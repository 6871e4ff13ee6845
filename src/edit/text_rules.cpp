#include "edit/text_rules.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>

#include <cstring>

#include "host/XOP.h"
#include "host/error_codes.h"
#include "xml_chars.h"
#include "xml_ptr.h"

// libxml2's name check reads a byte that is not UTF-8 as a Latin-1 letter.
bool is_xml_name(const std::string& name) {
  return is_xml_character_data(name) && xmlValidateName(xml::bytes(name), 0) == 0;
}

int refuse_text(const char* function) {
  const std::string line = std::string(function) + ": Text must be UTF-8 made of XML characters\r";
  XOPNotice(line.c_str());
  return INVALID_TEXT;
}

bool is_attribute_name(const std::string& name) {
  return is_xml_name(name) && name != "xmlns" && name.compare(0, 6, "xmlns:") != 0;
}

bool fits_document_encoding(xmlDoc* doc, const std::string& name) {
  if (doc == nullptr || doc->encoding == nullptr) return true;  // written as UTF-8
  xmlCharEncodingHandler* handler = xmlFindCharEncodingHandler(xml::chars(doc->encoding));
  if (handler == nullptr) return true;  // libxml2 cannot write the document in it at all
  xmlBuffer* in = xmlBufferCreate();
  xmlBuffer* out = xmlBufferCreate();
  bool fits = false;
  if (in != nullptr && out != nullptr &&
      xmlBufferAdd(in, xml::bytes(name), static_cast<int>(name.size())) == 0 &&
      xmlCharEncOutFunc(handler, out, in) >= 0) {
    // A name holds no "&": one in the output is a reference libxml2 put in.
    fits = std::memchr(xmlBufferContent(out), '&', static_cast<size_t>(xmlBufferLength(out))) ==
           nullptr;
  }
  xmlBufferFree(in);
  xmlBufferFree(out);
  xmlCharEncCloseFunc(handler);
  return fits;
}

bool is_comment_text(const std::string& text) {
  return text.find("--") == std::string::npos && (text.empty() || text.back() != '-');
}

bool is_processing_instruction_text(const std::string& text) {
  return text.find("?>") == std::string::npos;
}

int refuse_comment_text(const char* function) {
  const std::string line =
      std::string(function) + ": A comment can't hold \"--\" or end with \"-\"\r";
  XOPNotice(line.c_str());
  return INVALID_COMMENT_TEXT;
}

int refuse_processing_instruction_text(const char* function) {
  const std::string line =
      std::string(function) + ": A processing instruction can't hold \"?>\"\r";
  XOPNotice(line.c_str());
  return INVALID_PI_TEXT;
}
