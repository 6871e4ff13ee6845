// libxml2 keeps a table from ID values to the attributes that hold them, and
// XPath's id() reads it. xmlSetProp keeps the table in step, but changing an
// attribute's children does not: the table would go on naming the former
// value, and once the attribute is freed with its element, a freed node.
// Every edit of an attribute's value goes through here.
//
// A file may repeat an ID. libxml2 then registers the first attribute in
// document order that holds it and no other, and a reopening does the same;
// the others hold the value all the same. So a refusal looks at every
// attribute that holds a value, and a value its registered holder gives up
// goes to the next holder, as a reopening would give it.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace vardex {

// Whether `attr` is an ID: registered as one, or an xml:id, or declared ID by
// the document's DTD (what a parser reading the saved file registers).
bool is_id_attribute(xmlAttr* attr);

// The ID values one edit takes from the attributes the table names for them,
// by changing the attributes or by freeing them. Once the edit is over, each
// value that no attribute is registered for is registered for the first
// attribute in document order that still holds it, if any does. Notes are
// made before each change.
class GivenUpIds {
 public:
  explicit GivenUpIds(xmlDoc* doc) : doc_(doc) {}
  ~GivenUpIds();
  GivenUpIds(const GivenUpIds&) = delete;
  GivenUpIds& operator=(const GivenUpIds&) = delete;

  // `attr` is about to give up its value.
  void note(xmlAttr* attr);
  // `first` is about to be freed with all it holds, and so are its following
  // siblings unless `first` is an attribute.
  void note_freed(xmlNode* first);

 private:
  xmlDoc* doc_;
  std::unordered_set<std::string> values_;
};

// While alive, the values of `attrs` may change: their entries are taken
// out of the table on construction (libxml2 finds each by the value the
// attribute holds then) and made for the values they hold on destruction.
// All go before any comes back, so one attribute may take the value another
// gives up. No attribute may be freed meanwhile.
class IdsFollowValues {
 public:
  IdsFollowValues(std::vector<xmlAttr*> attrs, GivenUpIds& givenUp);
  ~IdsFollowValues();
  IdsFollowValues(const IdsFollowValues&) = delete;
  IdsFollowValues& operator=(const IdsFollowValues&) = delete;

 private:
  std::vector<xmlAttr*> ids_;  // the attributes that are IDs
};

// Makes `value` the whole value of `attr`, stored as given, with its ID entry.
// Returns 0, or NOMEM with the attribute unchanged.
int set_attribute_value(xmlAttr* attr, const std::string& value, GivenUpIds& givenUp);

// The ID values one edit is about to give. The edit is refused when two
// attributes would hold the same one afterwards: libxml2's table names one of
// them, and a parser reading the saved file the first in document order,
// which need not be the same element.
class NewIds {
 public:
  explicit NewIds(xmlDoc* doc) : doc_(doc) {}

  // `attr` will hold `value` (nothing is noted when it is no ID).
  void note(xmlAttr* attr, const std::string& value);
  // `element`, which has no attribute `name` in `ns` yet, will have one
  // holding `value`.
  void note_new(xmlNode* element, xmlNs* ns, const std::string& name, const std::string& value);

  // Whether any value noted is held by another attribute that keeps it,
  // registered or not, or was noted twice.
  bool clash() const;

 private:
  xmlDoc* doc_;
  std::vector<std::string> values_;
  std::unordered_set<const xmlAttr*> changing_;
};

}  // namespace vardex
