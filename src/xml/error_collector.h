// libxml2 reports every problem it meets (a parse error, an XPath error, a
// schema that does not compile, a document that does not validate, a warning)
// through process-wide handlers that by default write to the standard error
// stream. While a collector lives, every report comes to it instead and is
// kept, so that a call can tell the user why it failed and nothing reaches the
// terminal (inside Igor that stream goes nowhere at all).
//
// Where the reports go in libxml2 (2.15.4): every context without a handler
// of its own raises its reports through the process-wide structured handler,
// and the module gives none of them one: the parser, the text reader, the
// XPath engine, the schema parser (and the parser context libxml2 makes for
// an included schema, which takes the schema parser's handler), the
// validator, and the writer, which has no handler of its own to set. One
// process-wide handler thus hears everything, where per-context handlers
// would still leave the writer's reports to it. The handlers are the
// module's alone: libxml2 is linked into the module, so no other code in the
// host shares them, and since 2.12 they are per thread. The generic handler
// is taken too, for any message that still bypasses the structured one, as
// an error without a place.
//
// Collectors nest: the innermost one receives. When it ends, what it kept
// passes to the one around it, so the outermost (one per external call) ends
// with every report of the call. Each collector puts back, when it ends, the
// handlers that were there before it, on every path.
#pragma once

#include <libxml/xmlerror.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vardex {

// One report: libxml2's, or the module's own where it refuses what libxml2
// would have done.
struct ReportedError {
  std::string file;  // the last component of the file's name; empty when none is known
  int line = 0;      // 0 where libxml2 gives none
  int column = 0;    // 0 where libxml2 gives none
  xmlErrorLevel level = XML_ERR_ERROR;
  int code = 0;         // libxml2's own number for the error
  std::string message;  // the text, without libxml2's trailing newline
};

class ErrorCollector {
 public:
  // `subject` is the file the step reads: a report for which libxml2 names no
  // file is about it. Empty: no such file.
  explicit ErrorCollector(std::string_view subject = {});
  ~ErrorCollector();
  ErrorCollector(const ErrorCollector&) = delete;
  ErrorCollector& operator=(const ErrorCollector&) = delete;

  // A report of the module's own, kept as libxml2's are.
  void add(ReportedError error) noexcept { keep(std::move(error)); }

  const std::vector<ReportedError>& errors() const { return errors_; }
  // Hands over what was kept; the collector goes on with none.
  std::vector<ReportedError> take() { return std::exchange(errors_, {}); }

 private:
  static void structured(void* collector, const xmlError* error);
  static void generic(void* collector, const char* format, ...);
  // Keeps `error`, naming this collector's subject where it names no file.
  // Called from inside libxml2, so nothing may escape it: a report that finds
  // no memory to be kept in is dropped.
  void keep(ReportedError&& error) noexcept;

  std::string subject_;
  std::vector<ReportedError> errors_;
  ErrorCollector* outer_;
  xmlStructuredErrorFunc previousStructured_ = nullptr;
  void* previousStructuredContext_ = nullptr;
  xmlGenericErrorFunc previousGeneric_ = nullptr;
  void* previousGenericContext_ = nullptr;
};

}  // namespace vardex
