#include "xpath/stream_pattern.h"

#include <libxml/parser.h>

#include <vector>

#include "xpath/namespace_text.h"

namespace vardex {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes that end a name test: the separators of steps and paths, and every
// character XPath gives a meaning of its own.
bool ends_name(char c) {
  switch (c) {
    case '/':
    case '|':
    case '[':
    case ']':
    case '(':
    case ')':
    case '@':
    case ',':
    case '=':
    case '<':
    case '>':
    case '!':
    case '"':
    case '\'':
    case '$':
    case '+':
    case '.': return true;
    default: return is_space(c);
  }
}

bool is_ncname(std::string_view name) {
  return !name.empty() &&
         xmlValidateNCName(reinterpret_cast<const xmlChar*>(std::string(name).c_str()), 0) == 0;
}

// A name test: "*", NCName, prefix:*, prefix:NCName.
bool is_name_test(std::string_view test) {
  if (test == "*") return true;
  const size_t colon = test.find(':');
  if (colon == std::string_view::npos) return is_ncname(test);
  const std::string_view local = test.substr(colon + 1);
  return is_ncname(test.substr(0, colon)) && (local == "*" || is_ncname(local));
}

const xmlChar* bytes(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

}  // namespace

std::optional<std::string> unstreamable_part(std::string_view expression) {
  size_t at = 0;
  const auto skip_spaces = [&] {
    while (at < expression.size() && is_space(expression[at])) ++at;
  };
  // The part quoted: from `start` to the next separator of steps outside
  // brackets and quotes.
  const auto part_from = [&](size_t start) {
    size_t end = start;
    int depth = 0;
    char quote = 0;
    for (; end < expression.size(); ++end) {
      const char c = expression[end];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[' || c == '(') {
        ++depth;
      } else if ((c == ']' || c == ')') && depth > 0) {
        --depth;
      } else if (depth == 0 && end > start && (c == '/' || c == '|')) {
        break;
      }
    }
    std::string part(expression.substr(start, end - start));
    while (!part.empty() && is_space(part.back())) part.pop_back();
    return part.empty() ? std::string(expression.substr(start)) : part;
  };

  while (true) {
    skip_spaces();
    if (at >= expression.size() || expression[at] != '/') return part_from(at);
    bool attributeSeen = false;
    while (at < expression.size() && expression[at] == '/') {
      const size_t stepStart = at;
      ++at;
      if (at < expression.size() && expression[at] == '/') ++at;
      if (attributeSeen) return part_from(stepStart);
      const size_t testStart = at;
      if (at < expression.size() && expression[at] == '@') {
        attributeSeen = true;
        ++at;
      }
      const size_t nameStart = at;
      while (at < expression.size() && !ends_name(expression[at])) ++at;
      if (!is_name_test(expression.substr(nameStart, at - nameStart))) return part_from(testStart);
      skip_spaces();
      if (at < expression.size() && expression[at] != '/' && expression[at] != '|')
        return part_from(testStart);
    }
    if (at == expression.size()) return std::nullopt;
    ++at;  // the "|" of a union
  }
}

StreamPattern::StreamPattern(const std::string& expression, const std::string& namespaces) {
  // libxml2 takes the bindings as URI, prefix pairs ending in a pair of nulls.
  const NamespaceText text = read_namespace_text(namespaces);
  std::vector<std::string> strings;
  strings.reserve(2 * text.bindings.size());
  for (const NamespaceBinding& binding : text.bindings) {
    strings.emplace_back(binding.uri);
    strings.emplace_back(binding.prefix);
  }
  std::vector<const xmlChar*> pairs;
  for (const std::string& string : strings) pairs.push_back(bytes(string.c_str()));
  pairs.push_back(nullptr);
  pairs.push_back(nullptr);
  // libxml2's pattern parser stops at blanks that XPath allows between the
  // parts; in an expression that streams they separate parts and nothing else.
  std::string compact;
  for (const char c : expression)
    if (!is_space(c)) compact += c;
  pattern_ = xmlPatterncompile(bytes(compact.c_str()), nullptr, XML_PATTERN_XPATH, pairs.data());
  if (pattern_ == nullptr || xmlPatternStreamable(pattern_) != 1) return;
  stream_ = xmlPatternGetStreamCtxt(pattern_);
  // The document node: the level the paths start from.
  if (stream_ != nullptr && xmlStreamPush(stream_, nullptr, nullptr) < 0) {
    xmlFreeStreamCtxt(stream_);
    stream_ = nullptr;
  }
}

StreamPattern::~StreamPattern() {
  if (stream_ != nullptr) xmlFreeStreamCtxt(stream_);
  if (pattern_ != nullptr) xmlFreePattern(pattern_);
}

bool StreamPattern::push_element(const xmlNode* element) {
  return xmlStreamPush(stream_, element->name,
                       element->ns != nullptr ? element->ns->href : nullptr) == 1;
}

bool StreamPattern::push_attribute(const xmlNode* attribute) {
  const bool selected =
      xmlStreamPushAttr(stream_, attribute->name,
                        attribute->ns != nullptr ? attribute->ns->href : nullptr) == 1;
  xmlStreamPop(stream_);
  return selected;
}

void StreamPattern::pop() { xmlStreamPop(stream_); }

}  // namespace vardex
