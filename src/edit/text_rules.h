// What the editing functions accept as names and texts, so that what a
// document holds in memory is what its saved file reads back as.
#pragma once

#include <libxml/tree.h>

#include <string>

namespace vardex {

// A name for XMLsetAttr: a local name or prefix:local that is neither xmlns
// nor prefixed xmlns. Such an attribute would be written out as a namespace
// declaration, and one that clashes with a declaration already on the element
// makes a saved file that no parser reads back.
bool is_attribute_name(const std::string& name);

// Whether the document's own encoding holds every character of `text`. A
// document read from ISO-8859-1, say, is saved in it again, and libxml2 writes
// a character the encoding lacks as a character reference: a name cannot hold
// one, and in a comment, a processing instruction or a CDATA section it reads
// back as the literal characters "&#N;".
bool fits_document_encoding(xmlDoc* doc, const std::string& text);

// Whether `value` starts or ends with a space or holds two in a row.
bool has_spaces_to_normalise(const std::string& value);

// Whether a parser reading the saved file reads `value` back as given for the
// attribute `name` in `ns` of `element`. One that the document's DTD declares
// of any type but CDATA is read with its outer spaces dropped and each run of
// spaces joined into one (tabs and line ends are written as character
// references, which keep them).
bool attribute_value_reads_back(xmlDoc* doc, const xmlNode* element, const xmlNs* ns,
                                const xmlChar* name, const std::string& value);

// XML's end-of-line rule: CR LF and a lone CR become LF. A parser reads a
// comment, a processing instruction or a CDATA section that way, so they are
// stored that way. (Text and attribute values keep their CRs: libxml2 writes
// them as character references, which survive.)
std::string with_xml_line_ends(const std::string& text);

// The text of a processing instruction as a parser reads it back: with XML's
// line ends, and without white space at the start, which the parser takes
// for the separator after the target.
std::string processing_instruction_data(const std::string& text);

// No "--" anywhere and no "-" at the end: libxml2 writes a comment out as
// given, and such text would end it early.
bool is_comment_text(const std::string& text);
// No "?>" anywhere, for the same reason.
bool is_processing_instruction_text(const std::string& text);

}  // namespace vardex
