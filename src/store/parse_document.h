// Reads an XML file into a document. Entities declared inside the document are
// substituted; nothing outside the file is ever read: no external entity, no
// external parameter entity, no network resource (an external DTD subset is
// not loaded either). A document whose content needs such a resource counts as
// not parseable rather than opening with pieces silently missing.
#pragma once

#include "xml_ptr.h"

xml::Doc parse_document(const char* path);
