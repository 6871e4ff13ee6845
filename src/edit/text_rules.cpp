#include "edit/text_rules.h"

#include <libxml/tree.h>

#include "host/XOP.h"
#include "host/error_codes.h"
#include "xml_ptr.h"

bool is_xml_name(const std::string& name) { return xmlValidateName(xml::bytes(name), 0) == 0; }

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
