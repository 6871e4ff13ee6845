// What the editing functions accept as names and texts. libxml2 writes a
// comment or a processing instruction out as given, so text that would end
// it early would make a saved file that no parser reads back.
#pragma once

#include <string>

// A valid XML name (xmlValidateName, spaces not allowed); a prefix is allowed.
bool is_xml_name(const std::string& name);

// No "--" anywhere and no "-" at the end.
bool is_comment_text(const std::string& text);
// No "?>" anywhere.
bool is_processing_instruction_text(const std::string& text);

// Print the refusal line "<function>: ..." and return INVALID_COMMENT_TEXT or
// INVALID_PI_TEXT.
int refuse_comment_text(const char* function);
int refuse_processing_instruction_text(const char* function);
