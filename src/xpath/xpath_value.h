// The value of an evaluated expression converted by XPath's own rules, as
// libxml2 applies them in its string() and number() functions.
#pragma once

#include <libxml/xpath.h>

#include "xml/xml_ptr.h"

namespace vardex {

// The value as string() gives it: a node set its first node's string value
// in document order ("" when empty; the set is sorted in place), a boolean
// "true" or "false", a string itself, and a number as libxml2 (2.15.4) writes
// it: a whole number of 32-bit range as an integer, any other with at most 15
// significant digits, in exponent form beyond 1e9 or below 1e-5 in magnitude
// (1.23456789012e+11, 1e-06), and "NaN", "Infinity", "-Infinity", negative
// zero as "0". Null when memory runs out.
xml::String string_value(xmlXPathObject* value);

// Stores in `number` the value as number() gives it: a node set the number
// of its string value, a boolean 1 or 0, a string its number (NaN when it is
// none). Returns 0, or NOMEM when memory runs out.
int number_value(xmlXPathObject* value, double& number);

}  // namespace vardex
