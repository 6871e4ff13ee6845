// libxml2 reports every problem it meets (a parse error, an XPath error, a
// schema that does not compile, a document that does not validate, a warning)
// through process-wide handlers that by default write to the standard error
// stream. While a collector lives, every report comes to it instead and is
// kept, so that a call can tell the user why it failed and nothing reaches the
// terminal (inside Igor that stream goes nowhere at all).
//
// Where the reports go in libxml2 2.9.14: the parser, the text reader and the
// XPath engine raise theirs through the process-wide structured handler, since
// the module gives their contexts no handler of their own. The schema parser
// and the validator use their context's structured handler where one is set
// (xmlSchemaSetParserStructuredErrors, xmlSchemaSetValidStructuredErrors) and
// the process-wide one otherwise; the module sets none, so theirs arrive here
// too, as do the parse errors of an included schema, which libxml2 reads with
// a plain parser context of its own. A few messages bypass the structured
// handler and go straight to the generic one (an XPath function that does not
// exist, for one): the collector takes those too, as errors without a place.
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
