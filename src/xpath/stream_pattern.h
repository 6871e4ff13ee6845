// An XPath expression matched against a document read as a stream, with
// libxml2's streaming patterns (pattern.h): location paths from the root of
// child and descendant steps, each a name test (a name, a prefixed name,
// "*", "prefix:*"), an attribute step last, and unions of such paths. They
// select what XPath selects for them, in document order.
#pragma once

#include <libxml/pattern.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vardex {

// The first part of `expression` that no streaming pattern takes, quoted as
// it stands (a step with a predicate, a function, an axis, a relative path);
// nothing when every part streams.
std::optional<std::string> unstreamable_part(std::string_view expression);

class StreamPattern {
 public:
  // `expression` streams (unstreamable_part gives nothing) and its prefixes
  // are bound by `namespaces`, a namespace text that XPath accepts. Check
  // compiled() before use: libxml2 may still refuse it.
  StreamPattern(const std::string& expression, const std::string& namespaces);
  ~StreamPattern();
  StreamPattern(const StreamPattern&) = delete;
  StreamPattern& operator=(const StreamPattern&) = delete;

  bool compiled() const { return stream_ != nullptr; }

  // Whether the element starting, a child of the last one pushed and not
  // popped, is selected. Each push is followed by its pop when it ends.
  bool push_element(const xmlNode* element);
  // Whether `attribute` of the element pushed last is selected.
  bool push_attribute(const xmlNode* attribute);
  void pop();

 private:
  xmlPattern* pattern_ = nullptr;
  xmlStreamCtxt* stream_ = nullptr;
};

}  // namespace vardex
