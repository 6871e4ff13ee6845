// XMLopenStr: reads XML text from a string into a new document that has no
// file, by the rule of opening, and registers it under a file ID of its own.
#include "host/error_codes.h"
#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "store/registry.h"
#include "xml/error_collector.h"
#include "xml/error_lines.h"
#include "xml/parse_document.h"

using namespace vardex;

extern "C" int XMLopenStr(XMLopenStrStruct* p) {
  const StringArg xmlText(p->xmlText);
  if (!xmlText.present()) return NULL_STRING_ARG;

  // Every byte is read, as from a file: a NUL byte is no XML character.
  const ErrorCollector reasons;
  xml::Doc doc = parse_text(xmlText.bytes());
  if (!doc) {
    XOPNotice("XMLopenStr: XML text was not parseable\r");
    print_reasons(reasons.errors());
    return 0;
  }
  const int64_t fileID = add_document_without_file(std::move(doc));
  if (fileID < 0) return DOC_CREATE_FAILED;  // no descriptor number left to hold
  p->result = static_cast<double>(fileID);
  return 0;
}
