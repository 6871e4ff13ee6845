// How the module reads XML: for opening a file and for checking what a save
// wrote, by one rule, so that a save lets through only what opening accepts.
// Entities declared inside the document are substituted; nothing outside it is
// ever read: no external entity, no external parameter entity, no network
// resource, no external DTD subset. A document whose content needs what only
// such a resource could declare (an entity reference that no declaration in
// the document supplies) counts as not parseable rather than opening with
// pieces silently missing.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <libxml/xmlreader.h>

#include "platform/files.h"
#include "xml/error_collector.h"
#include "xml/xml_ptr.h"

namespace vardex {

// Why the system stopped a read of the file before its end (its message),
// when it did. libxml2 then reports the text as cut short ("Document is
// empty"), which says nothing true of the file: it is one that cannot be read.
using ReadRefusal = std::optional<std::string>;

// `file` is `path` opened for reading.
xml::Doc parse_document(platform::File& file, const std::string& path, ReadRefusal& refusal);

// Reads the document whose bytes are `text` by the same rule, as a file
// holding them would be read. It has no URL: a relative location in it is
// resolved from the current folder.
xml::Doc parse_text(std::string_view text);

// Reads the document in `file`, which is `path` opened for reading, with the
// module's encodings (xml/encodings.h): one that only the system's code pages
// convert opens too. libxml2 reads through the handle the platform layer
// opened, not a descriptor of the C runtime's that it opens itself (2.15.4
// does, with _wopen on Windows): on Windows the file was found readable
// through a system handle, and a C runtime table that is full (2048
// descriptors in msvcrt.dll, shared by everything in the process that uses
// it) would make a good file read as a broken one. The document's URL is
// `path`, from which libxml2 resolves relative locations (an included schema).
xml::Doc read_file(platform::File& file, const std::string& path, int options,
                   ReadRefusal& refusal);

// Puts the one true reason for a refused read of `path` in place of what
// `reasons` collected of the read, and prints it (xml/file_reason.h).
void report_read_refusal(ErrorCollector& reasons, const std::string& path,
                         const ReadRefusal& refusal);

// The deepest level of elements the rule reads (the root is level 1):
// libxml2 2.15.4 with its huge-document option opens documents nested 2048
// elements deep and refuses 2049. Nothing deeper may be built, or it would
// save and never open again.
constexpr int kDeepestLevel = 2048;

// Fills up to `room` bytes and answers how many: 0 at the end, -1 on failure.
using ByteSource = std::function<long(char* bytes, size_t room)>;

// The bytes of `text`, from its start, as a source; `text` outlives it.
ByteSource source_of(std::string_view text);

// Whether the bytes `read` gives make a document that parse_document would
// accept, given that they are in the encoding `encoding` names (null for
// none declared). The bytes are read as a stream: only a window of the
// document is held in memory at a time.
bool reads_back(const ByteSource& read, const char* encoding);

// How a read of a document as a stream ended.
enum class StreamEnd {
  read,           // the whole document, accepted by the rule
  not_parseable,  // malformed somewhere, or refused by the rule
  refused,        // the system stopped the read (`refusal` says why)
  stopped,        // `visit` returned a code
};

// Reads the document in `file`, which is `path` opened for reading, as a
// stream by the rule parse_document follows (the same options, limits and
// refusals), without building its tree: libxml2's text reader holds only
// the open elements and the node it is at. `visit` is called with the reader
// at each node in document order; a non-zero code it returns ends the read,
// in *code. A document in an encoding that only the system's code pages
// convert is not read (the text reader takes no conversion hook).
StreamEnd stream_file(platform::File& file, const std::string& path, ReadRefusal& refusal,
                      const std::function<int(xmlTextReader*)>& visit, int* code);

}  // namespace vardex
