// XMLnamespaces: a namespace text that binds every namespace the document
// declares, so that an expression can name elements of a default namespace
// (d1:run) without the user copying URIs out of the file.
#include <libxml/tree.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "store/registry.h"
#include "xml/element_walk.h"
#include "xml/xml_ptr.h"
#include "xpath/string_result.h"

namespace vardex {

namespace {

struct Declaration {
  std::string prefix;  // empty for a default namespace
  std::string uri;
};

// Names the declarations in document order. A prefix keeps its first URI and
// takes each later one as prefix2, prefix3, ...; default namespaces become
// d1, d2, ... A made-up name is never one the document declares anywhere, so
// no binding hides another; a URI already bound under the same base gets no
// second name.
class Namer {
 public:
  explicit Namer(const std::vector<Declaration>& declarations) {
    for (const Declaration& d : declarations)
      if (!d.prefix.empty()) declared_.insert(d.prefix);
  }

  void add(const Declaration& d) {
    if (!seen_.insert(d.prefix + '\0' + d.uri).second) return;
    if (d.prefix.empty()) {
      bind(made_up_name(nextDefault_, kDefaultBase), d.uri);
    } else if (bound_.count(d.prefix) == 0) {
      bind(d.prefix, d.uri);
    } else {
      bind(made_up_name(nextNumber_.try_emplace(d.prefix, 2).first->second, d.prefix), d.uri);
    }
  }

  const std::string& text() const { return text_; }

 private:
  static constexpr const char* kDefaultBase = "d";

  // The next free name of `base` with a number, counting on from `next`.
  std::string made_up_name(int& next, const std::string& base) {
    std::string name;
    do {
      name = base + std::to_string(next++);
    } while (declared_.count(name) != 0 || bound_.count(name) != 0);
    return name;
  }

  void bind(const std::string& name, const std::string& uri) {
    bound_.insert(name);
    if (!text_.empty()) text_ += ' ';
    text_ += name + '=' + uri;
  }

  std::unordered_set<std::string> declared_;
  std::unordered_set<std::string> bound_;
  std::unordered_set<std::string> seen_;  // prefix (empty for a default), NUL, URI
  int nextDefault_ = 1;
  std::unordered_map<std::string, int> nextNumber_;  // of each prefix's later URIs
  std::string text_;
};

// Every declaration on the document's elements, in document order. An
// undeclaration (xmlns="") binds nothing; a URI with a space cannot stand in a
// namespace text, whose bindings spaces separate, and is left out.
std::vector<Declaration> declarations_of(const xmlDoc* doc) {
  std::vector<Declaration> declarations;
  walk_elements(doc->children, [&](const xmlNode* element) {
    for (const xmlNs* ns = element->nsDef; ns != nullptr; ns = ns->next) {
      const std::string uri = ns->href != nullptr ? xml::chars(ns->href) : "";
      if (uri.empty() || uri.find(' ') != std::string::npos) continue;
      declarations.push_back({ns->prefix != nullptr ? xml::chars(ns->prefix) : "", uri});
    }
    return 0;
  });
  return declarations;
}

}  // namespace

}  // namespace vardex

using namespace vardex;

extern "C" int XMLnamespaces(XMLdocStrStruct* p) {
  if (const int code = new_string_result(p->result)) return code;
  const OpenDocument* document = document_of(p->fileID);
  if (document == nullptr) return FILEID_NOT_VALID;
  const std::vector<Declaration> declarations = declarations_of(document->doc());
  Namer namer(declarations);
  for (const Declaration& d : declarations) namer.add(d);
  return PutCStringInHandle(namer.text().c_str(), p->result);
}
