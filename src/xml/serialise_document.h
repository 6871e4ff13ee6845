// Writes a document as XML text, whole and indented, exactly as the tree holds
// it: for saving to a file and for printing to the history.
#pragma once

#include <libxml/tree.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vardex {

// Takes each run of bytes written; answering false stops the writing.
using ByteSink = std::function<bool(const char* bytes, size_t count)>;

enum class TextEncoding {
  document,  // the document's own encoding, as its file holds it
  utf8,      // UTF-8 whatever the document's own, as the history shows text
};

// Sets libxml2's indentation flag and writes `doc` to `sink`. libxml2's XHTML
// output is never used: it adds a namespace, a meta element and attributes to
// what it writes, and rewrites empty attributes in the tree as it goes.
// Namespace URIs holding "&" or "<" are written escaped (libxml2 does so
// since 2.13; 2.9 wrote them as they were, which no parser read back).
// In UTF-8, a document declared in another encoding is printed with a
// declaration that names UTF-8 (the encoding of the text printed); one that
// declares none still declares none. False when the sink refused bytes or
// libxml2 could not write (memory ran out, an encoding it does not know).
bool serialise_document(xmlDoc* doc, TextEncoding encoding, const ByteSink& sink);

// The whole text in memory, or nullopt where serialise_document fails.
std::optional<std::string> serialised_text(xmlDoc* doc, TextEncoding encoding);

}  // namespace vardex
