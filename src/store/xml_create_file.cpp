// XMLcreateFile: makes a new document, declared UTF-8, holding one root element,
// optionally in a namespace, creates its file when there is none and registers it.
#include <libxml/tree.h>

#include <optional>
#include <string>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "platform/files.h"
#include "store/path_resolution.h"
#include "store/registry.h"
#include "xml/file_reason.h"
#include "xml/xml_chars.h"
#include "xml/xml_names.h"

namespace vardex {

namespace {

constexpr char kXmlnsNamespace[] = "http://www.w3.org/2000/xmlns/";

// Whether the root can be declared in `uri` with `prefix` (empty: the default
// namespace) so that a parser reading the saved file puts it there. The xml
// prefix is bound to its own namespace and no other prefix may be; the xmlns
// namespace is never declared; XML 1.0 has no way to bind a prefix to no
// namespace (xmlns:p="" is an error). libxml2 writes the URI as it is, and a
// parser reads a tab, line feed or carriage return in a declaration as a
// space.
bool declarable(const std::string& prefix, const std::string& uri) {
  if (uri.find_first_of("\t\n\r") != std::string::npos) return false;
  const bool xmlPrefix = prefix == "xml";
  const bool xmlNamespace = uri == reinterpret_cast<const char*>(XML_XML_NAMESPACE);
  if (xmlPrefix != xmlNamespace) return false;
  if (uri == kXmlnsNamespace) return false;
  return prefix.empty() || !uri.empty();
}

// Builds the root element and hangs it on `doc`; returns 0 or a module code.
int make_root(xmlDoc* doc, const std::string& name, const std::string& uri,
              const std::string& prefix) {
  xml::Node root(xmlNewDocNode(doc, nullptr, xml::bytes(name), nullptr));
  if (!root) return NODE_CREATE_FAILED;
  if (prefix == "xml") {
    // Bound without a declaration, and written without one.
    xmlSetNs(root.get(), xmlSearchNs(doc, root.get(), BAD_CAST "xml"));
  } else if (!uri.empty()) {
    // The root is in the namespace it declares, in memory as in the saved
    // file: with a prefix it is written p:name; without one it is in the
    // default namespace, and so are elements added under it without a prefix.
    xmlSetNs(root.get(),
             xmlNewNs(root.get(), xml::bytes(uri), prefix.empty() ? nullptr : xml::bytes(prefix)));
  }
  if (!uri.empty() && root->ns == nullptr) return NODE_CREATE_FAILED;
  xmlDocSetRootElement(doc, root.release());
  return xmlDocGetRootElement(doc) ? 0 : NODE_CREATE_FAILED;
}

// Why the host could not open `path` (for reading the file that is there when
// `existing`, else for writing), asked again of the system by calls that
// change nothing: the file read, something else written to, or a new file
// made in its folder and removed. When the system makes no objection, the
// host refused for reasons of its own, and its code says which.
std::string why_not_opened(const std::string& path, bool existing, int hostCode) {
  if (existing) {
    if (!platform::open_for_reading(path).is_open()) return platform::failure_text();
  } else if (platform::facts_of(path)) {
    if (!platform::open_for_writing(path).is_open()) return platform::failure_text();
  } else {
    platform::NewFileBeside probe(path);
    if (!probe.file.is_open()) return platform::failure_text();
    probe.file = platform::File();
    platform::remove_file(probe.path);
  }
  return "the host did not open it (code " + std::to_string(hostCode) + ")";
}

}  // namespace

}  // namespace vardex

using namespace vardex;

extern "C" int XMLcreateFile(XMLcreateFileStruct* p) {
  const StringArg fileName(p->fileName);
  const StringArg rootElement(p->rootElement);
  const StringArg namespaceURI(p->namespace_);
  const StringArg prefix(p->prefix);

  if (!rootElement.present() || !namespaceURI.present() || !prefix.present())
    return NULL_STRING_ARG;
  const std::string rootName = rootElement.text();
  const std::string uri = namespaceURI.text();
  const std::string prefixName = prefix.text();

  char path[kLongestPath + 1];
  if (const int code = resolve_path(fileName.handle(), path)) return code;

  xml::Doc doc(xmlNewDoc(BAD_CAST "1.0"));
  if (!doc) return DOC_CREATE_FAILED;
  // A new document declares UTF-8, so that its file holds every character as
  // itself: without a declared encoding libxml2 writes ASCII, with a
  // character reference for each of the rest.
  doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
  if (doc->encoding == nullptr) return DOC_CREATE_FAILED;
  // Names without a colon: the prefix comes as its own argument, so a root
  // name a:b would be written p:a:b, or with a prefix nothing declares. The
  // xmlns prefix is only ever declared, never declared for.
  if (!is_ncname(rootName)) return INVALID_XML_NAME;
  if (!prefixName.empty() && (!is_ncname(prefixName) || prefixName == "xmlns"))
    return INVALID_XML_NAME;
  // libxml2 writes the URI of a namespace declaration byte for byte: text that
  // is no XML text would make a file that no parser reads back.
  if (!is_xml_character_data(uri) || !declarable(prefixName, uri)) return NODE_CREATE_FAILED;
  if (const int code = make_root(doc.get(), rootName, uri, prefixName)) return code;

  if (file_of_open_document(path)) {
    XOPNotice(
        "XMLcreateFile: An open document has that file, so no document was made; the file was "
        "left as it was\r");
    return FILE_OF_OPEN_DOCUMENT;
  }
  // A procedure may stop before it saves: a file that is there stays as it is
  // until the first save replaces it, and the stream that holds it meanwhile
  // reads, as an opened document's does. A new file is made at once, empty.
  // Anything else (a folder, a device) is opened for writing, as it always
  // was, which empties no file.
  const std::optional<platform::FileFacts> existing = platform::facts_of(path);
  const bool keep = existing && existing->regular;
  XOP_FILE_REF stream = nullptr;
  if (const int code = XOPOpenFile(path, keep ? 0 : 1, &stream)) {
    report_file_reason(path, why_not_opened(path, keep, code));
    return code;
  }

  p->result = static_cast<double>(add_document(stream, path, std::move(doc)));
  return 0;
}
