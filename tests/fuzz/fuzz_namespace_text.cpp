// Fuzz target for namespace texts: read_namespace_text against a plain
// character-by-character reading of the grammar, and register_namespaces
// against registering the bindings of that reading one by one.
#include <libxml/parser.h>
#include <libxml/xpathInternals.h>

#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "host/error_codes.h"
#include "xml/xml_ptr.h"
#include "xpath/execute_xpath_expression.h"
#include "xpath/namespace_text.h"

using namespace vardex;

namespace {

struct Binding {
  std::string prefix;
  std::string uri;
  bool operator==(const Binding& other) const { return prefix == other.prefix && uri == other.uri; }
};

struct Reading {
  std::vector<Binding> bindings;
  bool valid = true;
};

// The grammar as a machine of three states: between bindings only spaces are
// skipped; a prefix runs to the first "=", spaces included; a URI runs to the
// next space, "=" included. A text that ends inside a prefix is invalid.
Reading reference_reading(const std::string& text) {
  enum { between, prefix, uri } state = between;
  Reading reading;
  Binding current;
  for (const char byte : text) {
    if (state == between) {
      if (byte == ' ') continue;
      state = prefix;
      current = {};
    }
    if (state == prefix) {
      if (byte == '=') {
        state = uri;
      } else {
        current.prefix += byte;
      }
    } else if (byte == ' ') {
      reading.bindings.push_back(current);
      state = between;
    } else {
      current.uri += byte;
    }
  }
  if (state == uri) reading.bindings.push_back(current);
  if (state == prefix) reading.valid = false;
  return reading;
}

void check_reading(const std::string& text) {
  const NamespaceText reading = read_namespace_text(text);
  const Reading expected = reference_reading(text);
  fuzz::require(reading.valid == expected.valid, "validity differs from the reference");
  fuzz::require(reading.bindings.size() == expected.bindings.size(),
                "binding count differs from the reference");
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (size_t i = 0; i < reading.bindings.size(); ++i) {
    const NamespaceBinding& binding = reading.bindings[i];
    fuzz::require(
        Binding{std::string(binding.prefix), std::string(binding.uri)} == expected.bindings[i],
        "a binding differs from the reference");
    fuzz::require(binding.prefix.data() >= begin && binding.prefix.data() <= end &&
                      binding.uri.data() >= begin && binding.uri.data() + binding.uri.size() <= end,
                  "a binding does not point into the text");
  }
}

const xmlChar* lookup(xmlXPathContext* context, const std::string& prefix) {
  return xmlXPathNsLookup(context, xml::bytes(prefix));
}

// register_namespaces cuts its bindings out of a working copy in place; the
// context must end up exactly as if each binding had been registered alone.
void check_registration(xmlDoc* doc, const std::string& text) {
  const xml::XPathContext registered(xmlXPathNewContext(doc));
  const xml::XPathContext oneByOne(xmlXPathNewContext(doc));
  if (!registered || !oneByOne) return;

  const int outcome = register_namespaces(registered.get(), xml::bytes(text));
  const Reading expected = reference_reading(text);
  bool refused = !expected.valid;
  for (const Binding& binding : expected.bindings) {
    if (xmlXPathRegisterNs(oneByOne.get(), xml::bytes(binding.prefix), xml::bytes(binding.uri)) !=
        0)
      refused = true;
  }
  fuzz::require(outcome == (refused ? NAMESPACE_BINDING_FAILED : 0),
                "register_namespaces reports another outcome than its bindings give");
  for (const Binding& binding : expected.bindings) {
    const xmlChar* got = lookup(registered.get(), binding.prefix);
    const xmlChar* want = lookup(oneByOne.get(), binding.prefix);
    fuzz::require(
        (got == nullptr) == (want == nullptr) && (got == nullptr || xmlStrEqual(got, want)),
        "a prefix is bound to another URI than its binding names");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static xmlDoc* const doc = xmlReadMemory("<r/>", 4, "r.xml", nullptr, 0);
  const std::string text(reinterpret_cast<const char*>(data), size);
  check_reading(text);
  // The module hands libxml2 zero-terminated texts: a NUL ends the text there.
  check_registration(doc, text.substr(0, std::strlen(text.c_str())));
  return 0;
}
