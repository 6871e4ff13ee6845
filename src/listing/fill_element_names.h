// The element listing's table: one row per element in W_ElementList.
#pragma once

#include <libxml/tree.h>

#include "host/XOP.h"

// Adds a row to `wave` for `first`, for each element sibling after it and for
// all their element descendants, in document order: node path, namespace
// ("prefix=URI" or the URI alone), attributes ("name:value;" each) and local
// name. Returns 0, or the code of the first host operation that failed, which
// ends the whole walk; the rows written before it stay.
int fill_element_names(const xmlNode* first, waveHndl wave);
