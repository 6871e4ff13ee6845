// The value the listings show for an attribute: what libxml2's xmlGetProp
// gives for the element and the attribute's local name, that is the value of
// the element's first attribute with that local name, whatever its namespace.
#pragma once

#include <libxml/tree.h>

#include <string_view>
#include <unordered_map>

#include "xml/xml_ptr.h"

namespace vardex {

class AttributeValues {
 public:
  explicit AttributeValues(const xmlNode* element);

  // The value shown for `attribute`, one of the element's attributes; null
  // when libxml2 gives none. A value the tree holds in one piece (a single
  // text child, as almost every attribute has) is borrowed from it; any other
  // is put together in `copy`, which owns it. Valid while the tree and `copy`
  // are unchanged.
  const xmlChar* of(const xmlAttr* attribute, xml::String& copy);

 private:
  const xmlAttr* first_with_name_of(const xmlAttr* attribute);

  const xmlNode* element_;
  // Looking each name up from the first attribute on costs the square of the
  // attribute count; past a handful of attributes the first of each name is
  // indexed once instead.
  bool indexed_ = false;
  std::unordered_map<std::string_view, const xmlAttr*> firstByName_;
};

}  // namespace vardex
