/*
 * Generates the benchmark's XML inputs, whose contents depend on the shape and the count alone, so
 * repeated runs measure identical files. generate_document picks the writing function for the
 * shape, which sends its text through a buffering Writer, then fills in the name and XPath that
 * rows select by. The shapes made of numbers share one formatter with number_text_bytes, so that
 * count matches the text written.
 */
#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench.h"

namespace bench {

namespace {

// libxml2 refuses nesting beyond 256 levels without its huge-document option,
// so the deep document is many chains of this depth under the root.
constexpr size_t kChainDepth = 64;

// Gathers text in memory and writes it out about a mebibyte at a time. It owns the open file, so
// it is passed by reference: a copy would close the file twice.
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
    // snprintf returns the length of the untruncated text, so a pattern's result must stay under
    // 256 bytes.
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
    // Item 123 is odd and holds "123.3 26 -6.25".
    out.format("  <item id=\"%zu\" kind=\"%s\">%zu.%zu %zu -%zu.25</item>\n", i,
               i % 2 ? "odd" : "even", i % 1000, i % 10, i % 97, i % 13);
  }
  out.put("</data>\n");
}

void write_deep(Writer& out, size_t elements) {
  out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n");
  for (size_t written = 0; written < elements;) {
    // The last chain takes what is left: 100 elements make chains of 64 and 36.
    const size_t depth = std::min(kChainDepth, elements - written);
    for (size_t level = 0; level < depth; ++level) out.format("<c d=\"%zu\">", level);
    out.format("%zu.5 %zu", written % 1000, written % 7);
    for (size_t level = 0; level < depth; ++level) out.put("</c>");
    out.put("\n");
    written += depth;
  }
  out.put("</data>\n");
}

// The numbers of the documents of numbers: point-like values, some negative,
// some with an exponent, of 4 to 13 bytes.
size_t write_number(char* text, size_t i) {
  // For i = 12 this gives "-12.084e-5" and returns 10, the terminating NUL not counted.
  const int length = std::snprintf(text, 32, "%s%zu.%03zu%s", i % 3 == 0 ? "-" : "", i % 1000,
                                   (i * 7) % 1000, i % 4 == 0 ? "e-5" : "");
  return static_cast<size_t>(length);
}

void write_numbers(Writer& out, size_t numbers, bool inOne) {
  out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data>\n");
  if (inOne) out.put("<v>");
  char number[32];
  for (size_t i = 0; i < numbers; ++i) {
    write_number(number, i);
    if (inOne) {
      if (i != 0) out.put(" ");
      out.put(number);
    } else {
      out.format("<v>%s</v>\n", number);
    }
  }
  if (inOne) out.put("</v>\n");
  out.put("</data>\n");
}

}  // namespace

size_t number_text_bytes(size_t numbers) {
  char number[32];
  size_t bytes = 0;
  for (size_t i = 0; i < numbers; ++i) bytes += write_number(number, i);
  return bytes;
}

Document generate_document(Shape shape, size_t elements, const std::string& folder) {
  Document document{shape, elements,
                    folder + "/" + shape_name(shape) + "-" + std::to_string(elements) + ".xml", "",
                    ""};
  {
    // The inner scope destroys the Writer, which flushes and closes the file before the document
    // is returned.
    Writer out(document.path);
    switch (shape) {
      case Shape::flat: write_flat(out, elements); break;
      case Shape::deep: write_deep(out, elements); break;
      case Shape::numbers: write_numbers(out, elements, false); break;
      case Shape::numbers_in_one: write_numbers(out, elements, true); break;
    }
  }
  // The root is named data, so "//" with this name leaves it out. For numbers in one it selects a
  // single element, whatever the count.
  document.elementName = shape == Shape::flat ? "item" : shape == Shape::deep ? "c" : "v";
  document.allElements = "//" + document.elementName;
  return document;
}

}  // namespace bench
