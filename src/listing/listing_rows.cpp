#include "listing/listing_rows.h"

namespace vardex {

int ListingRows::keep(int code) {
  if (code_ == 0) code_ = code;
  return code_;
}

int ListingRows::size_for(size_t rows) {
  // An empty listing leaves the wave as it was made.
  if (code_ != 0 || rows == 0) return code_;
  if (keep(wave_.resize(static_cast<CountInt>(rows), columns_)) != 0) return code_;
  sized_ = static_cast<CountInt>(rows);
  return 0;
}

int ListingRows::put(int column, const char* text) {
  if (code_ != 0) return code_;
  return keep(wave_.put(row_, column, text));
}

void ListingRows::append(const xmlChar* text) {
  if (text != nullptr) composed_ += reinterpret_cast<const char*>(text);
}

int ListingRows::put_namespace(int column, const xmlNs* ns) {
  if (ns == nullptr || ns->href == nullptr) return code_;
  start();
  if (ns->prefix != nullptr && ns->prefix[0] != '\0') {
    append(ns->prefix);
    append('=');
  }
  append(ns->href);
  return put_composed(column);
}

int ListingRows::finish() {
  const CountInt begun = static_cast<CountInt>(row_ + 1);
  // A failed trim leaves the rows after the failure empty; the code is the
  // first failure's either way.
  if (code_ != 0 && begun < sized_) wave_.resize(begun, columns_);
  return code_;
}

}  // namespace vardex
