// XMLcreateFile: makes a new document holding one root element, optionally in
// a namespace, creates (or empties) its file and registers it.
#include <libxml/tree.h>


#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "store/path_resolution.h"
#include "store/registry.h"
#include "xml_chars.h"

namespace {

// Builds the root element and hangs it on `doc`; returns 0 or a module code.
int make_root(xmlDoc* doc, const std::string& name, const std::string& uri,
              const std::string& prefix) {
  xml::Node root(xmlNewNode(nullptr, xml::bytes(name)));
  if (!root) return NODE_CREATE_FAILED;
  if (!prefix.empty()) {
    // The root is placed in the prefixed namespace, so it is written p:name.
    xmlSetNs(root.get(), xmlNewNs(root.get(), xml::bytes(uri), xml::bytes(prefix)));
  } else if (!uri.empty()) {
    // A default namespace is declared; the element's own namespace stays unset
    // in memory until the document is saved and read again.
    xmlNewNs(root.get(), xml::bytes(uri), nullptr);
  }
  xmlDocSetRootElement(doc, root.release());
  return xmlDocGetRootElement(doc) ? 0 : NODE_CREATE_FAILED;
}

}  // namespace

extern "C" int XMLcreateFile(XMLcreateFileStruct* p) {
  const StringArg fileName(p->fileName);
  const StringArg rootElement(p->rootElement);
  const StringArg namespaceURI(p->namespace_);
  const StringArg prefix(p->prefix);
  p->result = -1;

  if (!rootElement.present() || !namespaceURI.present() || !prefix.present())
    return NULL_STRING_ARG;
  const std::string rootName = rootElement.text();
  const std::string uri = namespaceURI.text();
  const std::string prefixName = prefix.text();

  char path[MAX_PATH_LEN + 1];
  if (const int code = resolve_path(fileName.handle(), path)) return code;

  xml::Doc doc(xmlNewDoc(BAD_CAST "1.0"));
  if (!doc) return DOC_CREATE_FAILED;
  // libxml2's name check reads a byte that is not UTF-8 as a Latin-1 letter.
  if (!is_xml_character_data(rootName) || xmlValidateName(xml::bytes(rootName), 0) != 0)
    return INVALID_XML_NAME;
  // A prefix must itself be a name without a colon, or the file written could
  // not be read back.
  if (!prefixName.empty() && (!is_xml_character_data(prefixName) ||
                              xmlValidateNCName(xml::bytes(prefixName), 0) != 0))
    return INVALID_XML_NAME;
  // libxml2 writes the URI of a namespace declaration byte for byte: text that
  // is no XML text would make a file that no parser reads back.
  if (!is_xml_character_data(uri)) return NODE_CREATE_FAILED;
  if (const int code = make_root(doc.get(), rootName, uri, prefixName)) return code;

  XOP_FILE_REF stream = nullptr;
  if (const int code = XOPOpenFile(path, 1, &stream)) return code;

  p->result = static_cast<double>(store_document(stream, path, std::move(doc)));
  return 0;
}
