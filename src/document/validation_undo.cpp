#include "document/validation_undo.h"

#include <libxml/hash.h>
#include <libxml/valid.h>

#include <algorithm>

#include "xml/element_walk.h"

// The document's table of references (doc->refs) and its free function are
// deprecated in libxml2 2.15 for applications, but the schema validator still
// fills that table (xmlAddRef in xmlschemastypes.c), so undoing a validation
// must reach it.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif

namespace vardex {

namespace {

template <typename Visit>
void for_each_attribute(xmlDoc* doc, Visit&& visit) {
  walk_elements(doc->children, [&](const xmlNode* element) {
    for (xmlAttr* attr = element->properties; attr != nullptr; attr = attr->next) visit(attr);
    return 0;
  });
}

bool has_dtd(const xmlDoc* doc) { return doc->intSubset != nullptr || doc->extSubset != nullptr; }

}  // namespace

ValidationUndo::ValidationUndo(xmlDoc* doc)
    : doc_(doc), hadIds_(doc->ids != nullptr), refs_(doc->refs) {
  if (hadIds_) {
    auto* table = static_cast<xmlHashTable*>(doc->ids);
    ids_.reserve(static_cast<size_t>(std::max(xmlHashSize(table), 0)));
    xmlHashScan(
        table,
        [](void* entry, void* ids, const xmlChar*) {
          static_cast<std::vector<const void*>*>(ids)->push_back(entry);
        },
        &ids_);
    std::sort(ids_.begin(), ids_.end());
  }
  size_t attributes = 0;
  for_each_attribute(doc, [&](xmlAttr* attr) {
    ++attributes;
    if (attr->atype != 0) types_.emplace(attr, attr->atype);
  });
  added_.reserve(attributes);
  doc->refs = nullptr;
}

ValidationUndo::~ValidationUndo() {
  const bool idsAdded = remove_new_ids();
  if (idsAdded || doc_->refs != nullptr || has_dtd(doc_)) restore_types();
  if (doc_->refs != nullptr) xmlFreeRefTable(static_cast<xmlRefTable*>(doc_->refs));
  doc_->refs = refs_;
}

bool ValidationUndo::remove_new_ids() {
  auto* table = static_cast<xmlHashTable*>(doc_->ids);
  if (table == nullptr) return false;
  if (!hadIds_) {
    xmlFreeIDTable(table);
    doc_->ids = nullptr;
    return true;
  }
  xmlHashScan(
      table,
      [](void* entry, void* data, const xmlChar* key) {
        auto* undo = static_cast<ValidationUndo*>(data);
        if (!std::binary_search(undo->ids_.begin(), undo->ids_.end(), entry))
          undo->added_.emplace_back(key, entry);
      },
      this);
  if (added_.empty()) return false;
  // The entries move to a table of their own, which libxml2's own function
  // frees as it frees an ID table. Should the move fail for want of memory,
  // the entry is still taken out of the document's table: a small leak, and
  // no entry naming an attribute that may be freed. Each key is read before
  // its own entry goes.
  xmlHashTable* discarded = xmlHashCreate(static_cast<int>(added_.size()));
  for (const auto& [key, entry] : added_) {
    if (discarded != nullptr) xmlHashAddEntry(discarded, key, entry);
    xmlHashRemoveEntry(table, key, nullptr);
  }
  if (discarded != nullptr) xmlFreeIDTable(discarded);
  return true;
}

void ValidationUndo::restore_types() {
  for_each_attribute(doc_, [&](xmlAttr* attr) {
    const auto before = types_.find(attr);
    attr->atype = before == types_.end() ? static_cast<xmlAttributeType>(0) : before->second;
  });
}

}  // namespace vardex
