// Reads an XML file into a document. Entities declared inside the document are
// substituted; nothing outside the file is ever read: no external entity, no
// external DTD subset, no network resource. A document that needs one of them
// does not parse.
#pragma once

#include "xml_ptr.h"

xml::Doc parse_document(const char* path);
