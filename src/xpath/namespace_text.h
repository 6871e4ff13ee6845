// Reading of a namespace text: zero or more prefix=URI bindings separated by
// spaces. Kept free of libxml2 so that it can be checked on its own.
#pragma once

#include <string_view>
#include <vector>

namespace vardex {

struct NamespaceBinding {
  std::string_view prefix;
  std::string_view uri;
};

struct NamespaceText {
  // Every binding read before the text ended or turned out invalid, in order.
  std::vector<NamespaceBinding> bindings;
  // False when a binding starts where no "=" follows anywhere in the text.
  bool valid = true;
};

// Only byte 32 separates bindings; tabs and line breaks are ordinary bytes. A
// prefix ends at the first "=" after its start, even when a space lies before
// that "=", so the prefix may hold spaces. A URI runs from just after that "="
// to the next space or the end, and may hold "=" or be empty. The views point
// into `text`.
NamespaceText read_namespace_text(std::string_view text);

}  // namespace vardex
