#include "xophost/host.h"

namespace xophost {
namespace {

// ASCII alone, whatever the C library's locale says about other bytes.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (folded(a[i]) != folded(b[i])) return false;
  return true;
}

std::string name_key(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = folded(c);
  return key;
}

}  // namespace xophost
