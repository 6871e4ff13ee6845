/*
 * Runs a query over a file read as a stream, checking the arguments and the expression before the
 * file is read. StreamSelection then matches the nodes the reader visits and feeds the sink and
 * the optional paths in batches, so output may exist before the document proves malformed. A
 * failed or partial read therefore discards both, and only a whole one goes on to the finish steps
 * and the result.
 */
#include "xpath/stream_query.h"

#include <string>

#include "host/error_codes.h"
#include "host/string_arg.h"
#include "store/streamed_read.h"
#include "xpath/execute_xpath_expression.h"

namespace vardex {

namespace {

// The expression and namespace text must be ones XPath takes, with the same
// failure lines and codes as the functions on an open document give: they
// are evaluated once against an empty document.
int check_as_xpath(const std::string& expression, const std::string& namespaces) {
  const xml::Doc empty(xmlNewDoc(xml::bytes("1.0")));
  if (!empty) return NOMEM;
  int code = 0;
  execute_xpath_expression(empty.get(), xml::bytes(expression), xml::bytes(namespaces), &code);
  return code;
}

}  // namespace

int run_stream_query(XMLstreamWaveStruct* p, const char* function, const char* treeFunction,
                     StreamedRows* paths, TokenSink& sink) {
  const StringArg fileName(p->fileName);
  const StringArg xPath(p->xPath);
  const StringArg namespaces(p->namespaces);
  const StringArg delimiter(p->delimiter);
  if (!fileName.present() || !xPath.present() || !namespaces.present() || !delimiter.present())
    return NULL_STRING_ARG;

  const std::string expression = xPath.text();
  const std::string namespaceText = namespaces.text();
  if (const int code = check_as_xpath(expression, namespaceText)) return code;
  const auto refuse = [function, treeFunction](const std::string& part) {
    XOPNotice((std::string(function) + ": \"" + part +
               "\" cannot be read as a stream; XMLopenFile and " + treeFunction +
               " take the expression\r")
                  .c_str());
    return XPATH_COMPILE_FAILED;
  };
  // Valid XPath may still not stream: in /a/b[1] the second name test ends at "[", so the part
  // quoted is b[1].
  if (const auto part = unstreamable_part(expression)) return refuse(*part);
  StreamPattern pattern(expression, namespaceText);
  // When libxml2 itself refuses the pattern no single part is known to blame, so the whole
  // expression is quoted.
  if (!pattern.compiled()) return refuse(expression);

  // The selection keeps references to the pattern and this set, so both must outlive it.
  const DelimiterSet delimiters = delimiters_of(delimiter.text());
  StreamSelection selection(pattern, delimiters, paths, sink);
  bool whole = false;
  const int code = read_streamed(
      fileName.handle(), function,
      [&selection](xmlTextReader* reader) { return selection.visit(reader); }, &whole,
      [&selection](size_t elements) { selection.expect(elements); });
  // Code 0 alone is not success: without `whole` the output is discarded too, and p->result is not
  // assigned.
  if (code != 0 || !whole) {
    if (paths != nullptr) paths->discard();
    sink.discard();
    return code;
  }
  if (paths != nullptr) {
    if (const int finished = paths->finish()) return finished;
  }
  // Hands on the columns still kept, however few, and must come before sink.result() is read.
  if (const int finished = selection.finish()) return finished;
  p->result = sink.result();
  return 0;
}

}  // namespace vardex
