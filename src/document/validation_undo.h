// libxml2's schema validator writes into the document it validates: it
// registers each attribute of type xs:ID in the document's ID table (under
// its value with the outer white space stripped), lists each xs:IDREF in the
// table of references, and marks attributes with the type it found. After a
// validation id() would find elements it did not find before, and an ID entry
// that libxml2 cannot find again by the attribute's value would outlive the
// attribute, pointing at freed memory once an edit frees it.
//
// The validator finds duplicate IDs through the ID table, so the table stays
// in place while it runs; what validation added is undone afterwards, without
// copying the document.
//
// The validator gives an attribute a type in four cases only: an xs:ID it
// adds to the ID table, an xs:IDREF (each item of an xs:IDREFS) it adds to the
// references, and an xs:ENTITY or each item of an xs:ENTITIES, which names an
// unparsed entity the document's DTD declares. So when the ID table gained
// nothing, no reference was made and the document has no DTD, every type is
// still as it was and the walk that restores them is left out. (Should libxml2
// run out of memory while it adds a reference, the attribute keeps the type
// IDREF, which only DTD validation looks at; tree edits and frees look at
// the type ID alone.)
#pragma once

#include <libxml/tree.h>

#include <unordered_map>
#include <utility>
#include <vector>

namespace vardex {

class ValidationUndo {
 public:
  // Notes the ID entries and the attribute types, and sets the references
  // aside.
  explicit ValidationUndo(xmlDoc* doc);
  // Removes the ID entries and references validation made, and gives every
  // attribute its former type where validation may have changed one.
  ~ValidationUndo();
  ValidationUndo(const ValidationUndo&) = delete;
  ValidationUndo& operator=(const ValidationUndo&) = delete;

 private:
  // Whether validation added any ID entry.
  bool remove_new_ids();
  void restore_types();

  xmlDoc* doc_;
  bool hadIds_;
  std::vector<const void*> ids_;                          // the entries there before, sorted
  std::unordered_map<xmlAttr*, xmlAttributeType> types_;  // the types other than 0
  // Room for the entries validation adds, one at most per attribute, made
  // beforehand: they are collected inside a libxml2 callback, where nothing
  // may throw.
  std::vector<std::pair<const xmlChar*, void*>> added_;
  void* refs_;  // the references there before
};

}  // namespace vardex
