#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench.h"

namespace bench {

namespace {

// libxml2 refuses nesting beyond 256 levels without its huge-document option,
// so the deep document is many chains of this depth under the root.
constexpr size_t kChainDepth = 64;

class Writer {
 public:
  explicit Writer(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) throw std::runtime_error("cannot write " + path);
    buffer_.reserve(1 << 20);
  }
  ~Writer() {
    flush();
    std::fclose(file_);
  }
  void put(const char* text) { append(text, std::char_traits<char>::length(text)); }
  void put(const std::string& text) { append(text.data(), text.size()); }
  template <typename... Values>
  void format(const char* pattern, Values... values) {
    char line[256];
    const int length = std::snprintf(line, sizeof line, pattern, values...);
    append(line, static_cast<size_t>(length));
  }

 private:
  void append(const char* bytes, size_t length) {
    buffer_.append(bytes, length);
    if (buffer_.size() >= (1 << 20)) flush();
  }
  void flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
    buffer_.clear();
  }
  std::FILE* file_;
  std::string buffer_;
};

void write_flat(Writer& out, size_t elements) {
  out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n");
  for (size_t i = 1; i <= elements; ++i) {
    out.format("  <item id=\"%zu\" kind=\"%s\">%zu.%zu %zu -%zu.25</item>\n", i,
               i % 2 ? "odd" : "even", i % 1000, i % 10, i % 97, i % 13);
  }
  out.put("</data>\n");
}

void write_deep(Writer& out, size_t elements) {
  out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n");
  for (size_t written = 0; written < elements;) {
    const size_t depth = std::min(kChainDepth, elements - written);
    for (size_t level = 0; level < depth; ++level) out.format("<c d=\"%zu\">", level);
    out.format("%zu.5 %zu", written % 1000, written % 7);
    for (size_t level = 0; level < depth; ++level) out.put("</c>");
    out.put("\n");
    written += depth;
  }
  out.put("</data>\n");
}

}  // namespace

Document generate_document(Shape shape, size_t elements, const std::string& folder) {
  Document document{shape, elements, folder + "/" + shape_name(shape) + "-" + std::to_string(elements) + ".xml",
                    "", ""};
  {
    Writer out(document.path);
    if (shape == Shape::flat) {
      write_flat(out, elements);
    } else {
      write_deep(out, elements);
    }
  }
  document.elementName = shape == Shape::flat ? "item" : "c";
  document.allElements = "//" + document.elementName;
  return document;
}

}  // namespace bench
