#include "listing/listing_rows.h"

namespace vardex {

int ListingRows::keep(int code) {
  if (code_ == 0) code_ = code;
  return code_;
}

int ListingRows::add_row() {
  if (code_ != 0) return code_;
  int numDimensions = 0;
  CountInt sizes[MAX_DIMENSIONS + 1] = {};
  if (keep(MDGetWaveDimensions(wave_, &numDimensions, sizes)) != 0) return code_;
  const IndexInt row = sizes[0];
  sizes[0] += 1;
  sizes[1] = columns_;
  if (keep(MDChangeWave(wave_, -1, sizes)) != 0) return code_;
  row_ = row;
  return 0;
}

int ListingRows::put(int column, const char* text) {
  if (code_ != 0) return code_;
  if (keep(PutCStringInHandle(text != nullptr ? text : "", scratch_)) != 0) return code_;
  IndexInt indices[MAX_DIMENSIONS] = {row_, column};
  return keep(MDSetTextWavePointValue(wave_, indices, scratch_));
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

}  // namespace vardex
