#include "xml/error_collector.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdarg>
#include <cstdio>

#include "platform/files.h"

namespace vardex {

namespace {

// Calls come on the host's one thread; the innermost collector receives.
ErrorCollector* active = nullptr;

// The user named the file in the host's form (a colon path, say) and libxml2
// names it as the module opened it; the last component is the same in both.
std::string last_component(std::string_view path) {
  const size_t cut = path.find_last_of(platform::backslash_separates_names() ? "/\\" : "/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string formatted(const char* format, va_list arguments) {
  va_list measuring;
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  std::string text;
  if (length <= 0) return text;
  text.resize(static_cast<size_t>(length));
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

// A report about a node that already names its file (as a validation told the
// document's file gives) comes without the node's line; it is found as libxml2
// finds it otherwise: the line of the nearest element at or above the node.
int line_of(const xmlNode* node) {
  for (int up = 0; up < 10 && node != nullptr && node->type != XML_ELEMENT_NODE; ++up)
    node = node->parent;
  if (node == nullptr || node->type != XML_ELEMENT_NODE) return 0;
  return static_cast<int>(xmlGetLineNo(node));
}

void drop_trailing_newlines(std::string& text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
}

}  // namespace

ErrorCollector::ErrorCollector(std::string_view subject)
    : subject_(last_component(subject)), outer_(active) {
  // The first touch of libxml2's globals sets up what holds them, which only
  // xmlCleanupParser (on unload) takes down, and only after xmlInitParser: a
  // call that never reaches the parser (an unknown file ID) would leave it.
  xmlInitParser();
  previousStructured_ = xmlStructuredError;
  previousStructuredContext_ = xmlStructuredErrorContext;
  previousGeneric_ = xmlGenericError;
  previousGenericContext_ = xmlGenericErrorContext;
  active = this;
  xmlSetStructuredErrorFunc(this, &ErrorCollector::structured);
  xmlSetGenericErrorFunc(this, &ErrorCollector::generic);
}

ErrorCollector::~ErrorCollector() {
  xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
  xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
  active = outer_;
  if (outer_ == nullptr) return;
  for (ReportedError& error : errors_) outer_->keep(std::move(error));
}

void ErrorCollector::keep(ReportedError&& error) noexcept {
  try {
    if (error.file.empty()) error.file = subject_;
    errors_.push_back(std::move(error));
  } catch (...) {
  }
}

void ErrorCollector::structured(void* collector, const xmlError* error) {
  if (error == nullptr) return;
  try {
    ReportedError kept;
    if (error->file != nullptr) kept.file = last_component(error->file);
    kept.line = error->line != 0 ? error->line : line_of(static_cast<const xmlNode*>(error->node));
    kept.column = error->int2;  // libxml2 keeps the column there
    kept.level = error->level;
    kept.code = error->code;
    if (error->message != nullptr) kept.message = error->message;
    drop_trailing_newlines(kept.message);
    static_cast<ErrorCollector*>(collector)->keep(std::move(kept));
  } catch (...) {
  }
}

void ErrorCollector::generic(void* collector, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  try {
    ReportedError kept;
    kept.message = formatted(format, arguments);
    drop_trailing_newlines(kept.message);
    static_cast<ErrorCollector*>(collector)->keep(std::move(kept));
  } catch (...) {
  }
  va_end(arguments);
}

}  // namespace vardex
