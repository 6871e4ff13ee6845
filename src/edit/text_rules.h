// What the editing functions accept as names and texts. libxml2 writes a
// comment or a processing instruction out as given, so text that would end
// it early would make a saved file that no parser reads back.
#pragma once

#include <libxml/tree.h>

#include <string>

// A valid XML name (xmlValidateName, spaces not allowed); a prefix is allowed.
bool is_xml_name(const std::string& name);

// A name for XMLsetAttr: a valid XML name that is not xmlns and has not the
// prefix xmlns. Such an attribute would be written out as a namespace
// declaration, and one that clashes with a declaration already on the element
// makes a saved file that no parser reads back.
bool is_attribute_name(const std::string& name);

// Whether `name` can be written in the document's own encoding. A document
// read from ISO-8859-1, say, is saved in it again, and libxml2 writes a
// character the encoding lacks as a character reference, which a name cannot
// hold: the saved file could not be read back.
bool fits_document_encoding(xmlDoc* doc, const std::string& name);

// No "--" anywhere and no "-" at the end.
bool is_comment_text(const std::string& text);
// No "?>" anywhere.
bool is_processing_instruction_text(const std::string& text);

// Print "<function>: Text must be UTF-8 made of XML characters\r" and return
// INVALID_TEXT.
int refuse_text(const char* function);

// Print the refusal line "<function>: ..." and return INVALID_COMMENT_TEXT or
// INVALID_PI_TEXT.
int refuse_comment_text(const char* function);
int refuse_processing_instruction_text(const char* function);
