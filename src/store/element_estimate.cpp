#include "store/element_estimate.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace vardex {

namespace {

constexpr size_t kChunk = size_t{1} << 20;
// The longest opening the scan must see whole: "<![CDATA[".
constexpr size_t kLongestOpening = 9;

bool starts_name(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_' ||
         byte == ':' || byte >= 0x80;
}

// Markup whose content is no element, with the text that ends it.
struct Skipped {
  std::string_view opening;
  std::string_view closing;
};
constexpr Skipped kSkipped[] = {
    {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!DOCTYPE", ">"}};

class Counter {
 public:
  // Counts in `text`; returns how many bytes at its end are left for the
  // next call, when they may begin markup the scan cannot tell yet.
  size_t scan(std::string_view text, bool last) {
    size_t at = 0;
    while (at < text.size()) {
      if (!closing_.empty()) {
        const size_t end = text.find(closing_, at);
        if (end == std::string_view::npos) {
          // Keep what could be the start of the closing text.
          return last ? 0 : std::min(text.size() - at, closing_.size() - 1);
        }
        at = end + closing_.size();
        closing_ = {};
        continue;
      }
      const void* found = std::memchr(text.data() + at, '<', text.size() - at);
      if (found == nullptr) return 0;
      at = static_cast<size_t>(static_cast<const char*>(found) - text.data());
      const std::string_view rest = text.substr(at);
      if (!last && rest.size() < kLongestOpening) return rest.size();
      at += take_markup(rest);
    }
    return 0;
  }

  size_t elements() const { return elements_; }

 private:
  // `rest` begins with "<"; gives how many bytes the scan moves past.
  size_t take_markup(std::string_view rest) {
    // Tags, start and end, are nearly all the markup there is: they are told
    // by their second byte, before any opening is compared.
    if (rest.size() > 1 && rest[1] != '!' && rest[1] != '?') {
      if (starts_name(static_cast<unsigned char>(rest[1]))) ++elements_;
      return 1;
    }
    for (const Skipped& skipped : kSkipped) {
      if (rest.substr(0, skipped.opening.size()) != skipped.opening) continue;
      closing_ = skipped.closing;
      // An internal subset may hold ">" of its own: it ends at "]>".
      if (skipped.opening == "<!DOCTYPE") {
        const size_t subset = rest.find_first_of("[>");
        if (subset == std::string_view::npos || rest[subset] == '[') closing_ = "]>";
      }
      return skipped.opening.size();
    }
    if (rest.size() > 1 && starts_name(static_cast<unsigned char>(rest[1]))) ++elements_;
    return 1;
  }

  std::string_view closing_;
  size_t elements_ = 0;
};

}  // namespace

bool estimate_elements(platform::File& file, size_t* elements) {
  *elements = 0;
  const std::unique_ptr<char[]> buffer(new char[kChunk]);
  Counter counter;
  size_t kept = 0;
  for (;;) {
    const long read = file.read_some(buffer.get() + kept, kChunk - kept);
    if (read < 0) return false;
    const size_t filled = kept + static_cast<size_t>(read);
    const size_t left = counter.scan(std::string_view(buffer.get(), filled), read == 0);
    if (read == 0) break;
    std::memmove(buffer.get(), buffer.get() + filled - left, left);
    kept = left;
  }
  if (!file.rewind()) return false;
  *elements = counter.elements();
  return true;
}

}  // namespace vardex
