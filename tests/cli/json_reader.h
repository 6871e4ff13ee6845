// A small JSON reader for checking transcripts: objects keep their keys in
// the order written, and strings are decoded to bytes, \udc80 to \udcff
// standing for the raw bytes 0x80 to 0xFF as the transcript writes them.
#pragma once

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vardex_test::json {

// Turns a transcript's JSON text into a tree of values that tests can look into. parse() builds a
// Reader and calls document(), which reads one value and accepts only white space after it.
// value() picks the kind from the first byte and calls itself for members and items, so nesting in
// the text becomes recursion. The reading methods share pos_, the next byte to read, which only
// moves forward and which fail() puts in its message.
struct Value {
  enum class Type { null, boolean, number, string, array, object } type = Type::null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Value> items;                            // array
  std::vector<std::pair<std::string, Value>> members;  // object, in written order

  // Searches in written order, so the first of two equal keys wins. A value that is not an object
  // has no members and throws as for a missing key. The reference points into this Value and lasts
  // no longer than it does.
  const Value& operator[](const std::string& key) const {
    for (const auto& [name, value] : members)
      if (name == key) return value;
    throw std::runtime_error("no key " + key);
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> names;
    for (const auto& member : members) names.push_back(member.first);
    return names;
  }
};

class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  // Throws std::runtime_error unless the whole text is one JSON value.
  Value document() {
    Value v = value();
    space();
    if (pos_ != s_.size()) fail("text after the value");
    return v;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(what + " at byte " + std::to_string(pos_));
  }
  void space() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
      ++pos_;
  }
  bool take(char c) {
    space();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail(std::string("expected ") + c);
  }
  bool word(const char* w) {
    const std::string text(w);
    if (s_.compare(pos_, text.size(), text) != 0) return false;
    pos_ += text.size();
    return true;
  }

  Value value() {
    space();
    if (pos_ >= s_.size()) fail("missing value");
    Value v;
    const char c = s_[pos_];
    if (c == '{') {
      v.type = Value::Type::object;
      ++pos_;
      if (take('}')) return v;
      do {
        // string() wants the quote at pos_ itself, so white space goes first. A comma requires
        // another key: {"a":1,} fails at the brace.
        space();
        std::string key = string();
        expect(':');
        v.members.emplace_back(std::move(key), value());
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      v.type = Value::Type::array;
      ++pos_;
      if (take(']')) return v;
      do v.items.push_back(value());
      while (take(','));
      expect(']');
    } else if (c == '"') {
      v.type = Value::Type::string;
      v.text = string();
    } else if (word("null")) {
    } else if (word("true") || word("false")) {
      v.type = Value::Type::boolean;
      // Both words end in e; the byte before it is u in true and s in false.
      v.boolean = s_[pos_ - 1] == 'e' && s_[pos_ - 2] == 'u';
    } else {
      v.type = Value::Type::number;
      const char* start = s_.c_str() + pos_;
      char* end = nullptr;
      v.number = std::strtod(start, &end);
      // strtod alone would also take +1 or inf; the test of the first byte turns these away.
      if (end == start || (*start != '-' && !std::isdigit(static_cast<unsigned char>(*start))))
        fail("bad number");
      pos_ += static_cast<size_t>(end - start);
    }
    return v;
  }

  unsigned hex4() {
    if (pos_ + 4 > s_.size()) fail("short \\u escape");
    const unsigned code = static_cast<unsigned>(std::stoul(s_.substr(pos_, 4), nullptr, 16));
    pos_ += 4;
    return code;
  }

  // Picks the length by the size of the code: 0xE9 becomes the two bytes C3 A9, and 0x20AC the
  // three bytes E2 82 AC.
  static void put_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string string() {
    if (pos_ >= s_.size() || s_[pos_] != '"') fail("expected a string");
    ++pos_;
    std::string out;
    while (true) {
      if (pos_ >= s_.size()) fail("unterminated string");
      // Unsigned, so that bytes from 0x80 up do not turn negative and fail the control character
      // test below; they are copied as they stand.
      const unsigned char c = static_cast<unsigned char>(s_[pos_++]);
      if (c == '"') return out;
      if (c < 0x20) fail("raw control character in a string");
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (pos_ >= s_.size()) fail("unterminated escape");
      const char e = s_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = hex4();
          if (code >= 0xDC80 && code <= 0xDCFF) {
            out += static_cast<char>(code - 0xDC00);  // a raw byte
          } else if (code >= 0xD800 && code <= 0xDBFF && word("\\u")) {
            code = 0x10000 + ((code - 0xD800) << 10) + (hex4() - 0xDC00);
            put_utf8(out, code);
          } else {
            put_utf8(out, code);
          }
          break;
        }
        default: fail("unknown escape");
      }
    }
  }

  // A reference, not a copy: the text must outlive the Reader, as it does within parse().
  const std::string& s_;
  size_t pos_ = 0;
};

inline Value parse(const std::string& text) { return Reader(text).document(); }

}  // namespace vardex_test::json
