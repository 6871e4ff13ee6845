// Ownership of what libxml2 hands out, in the type: each pointer frees its
// object with the matching libxml2 call when it goes out of scope.
#pragma once

#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>

namespace vardex {

namespace xml {

// unique_ptr calls its deleter only for a pointer that is not null, so none of these functors has
// to test for it.
struct FreeString {
  void operator()(xmlChar* text) const { xmlFree(text); }
};
// Frees every node still linked into the tree as well, so node pointers and views into their text
// end with the document.
struct FreeDoc {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
// Frees the node with its children but does not unlink it: once a node is linked into a tree, its
// pointer must be released, or the node is freed twice.
struct FreeNode {
  void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
struct FreeXPathContext {
  void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct FreeXPathCompExpr {
  void operator()(xmlXPathCompExpr* expr) const { xmlXPathFreeCompExpr(expr); }
};
// Frees the node set but not the tree nodes it lists, which stay the document's.
struct FreeXPathObject {
  void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
// The document a parse leaves in the context is not freed with it and needs its own owner.
struct FreeParserCtxt {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct FreeSchemaParserCtxt {
  void operator()(xmlSchemaParserCtxt* context) const { xmlSchemaFreeParserCtxt(context); }
};
struct FreeSchema {
  void operator()(xmlSchema* schema) const { xmlSchemaFree(schema); }
};
// The context refers to its schema without owning it, so the schema must outlive it.
struct FreeSchemaValidCtxt {
  void operator()(xmlSchemaValidCtxt* context) const { xmlSchemaFreeValidCtxt(context); }
};
struct FreeBuffer {
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
struct CloseEncodingHandler {
  void operator()(xmlCharEncodingHandler* handler) const { xmlCharEncCloseFunc(handler); }
};

using String = std::unique_ptr<xmlChar, FreeString>;
using Doc = std::unique_ptr<xmlDoc, FreeDoc>;
using Node = std::unique_ptr<xmlNode, FreeNode>;
using XPathContext = std::unique_ptr<xmlXPathContext, FreeXPathContext>;
using XPathCompExpr = std::unique_ptr<xmlXPathCompExpr, FreeXPathCompExpr>;
using XPathObject = std::unique_ptr<xmlXPathObject, FreeXPathObject>;
using ParserCtxt = std::unique_ptr<xmlParserCtxt, FreeParserCtxt>;
using SchemaParserCtxt = std::unique_ptr<xmlSchemaParserCtxt, FreeSchemaParserCtxt>;
using Schema = std::unique_ptr<xmlSchema, FreeSchema>;
using SchemaValidCtxt = std::unique_ptr<xmlSchemaValidCtxt, FreeSchemaValidCtxt>;
using Buffer = std::unique_ptr<xmlBuffer, FreeBuffer>;
using EncodingHandler = std::unique_ptr<xmlCharEncodingHandler, CloseEncodingHandler>;

// libxml2 texts are unsigned bytes; the host's are chars.
inline const xmlChar* bytes(const std::string& text) {
  // No copy is made: the pointer holds only while `text` is alive and unchanged.
  return reinterpret_cast<const xmlChar*>(text.c_str());
}
inline const char* chars(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

}  // namespace xml

}  // namespace vardex
