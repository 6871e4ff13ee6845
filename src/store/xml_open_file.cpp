// XMLopenFile: reads an XML file into a new document and registers it under
// the descriptor number of a stream held open on the file.

#include "host/parameter_blocks.h"
#include "host/string_arg.h"
#include "platform/files.h"
#include "store/path_resolution.h"
#include "store/registry.h"
#include "xml/error_collector.h"
#include "xml/error_lines.h"
#include "xml/file_reason.h"
#include "xml/parse_document.h"

using namespace vardex;

namespace {
constexpr const char* kCannotBeOpened =
    "XMLopenfile: File(path) to open doesn't exist, or file can't be opened\r";
}  // namespace

extern "C" int XMLopenFile(XMLopenFileStruct* p) {
  const StringArg fileName(p->fileName);

  char path[kLongestPath + 1];
  if (const int code = resolve_path(fileName.handle(), path)) return code;

  // Without a code the result stays the failure result, -2.
  platform::File file = open_or_report(path, kCannotBeOpened);
  if (!file.is_open()) return 0;

  ErrorCollector reasons(path);
  ReadRefusal refusal;
  xml::Doc doc = parse_document(file, path, refusal);
  // Closed before the holding stream opens, whose descriptor number becomes
  // the file ID.
  file = platform::File();
  if (refusal) {
    XOPNotice(kCannotBeOpened);
    report_read_refusal(reasons, path, refusal);
    return 0;
  }
  if (!doc) {
    p->result = -1;
    XOPNotice("XMLopenfile: XML file was not parseable\r");
    print_reasons(reasons.errors());
    return 0;
  }

  XOP_FILE_REF stream = nullptr;
  if (const int code = XOPOpenFile(path, 0, &stream)) {
    XOPNotice("XMLopenfile: Couldn't open file\r");
    return code;
  }

  p->result = static_cast<double>(add_document(stream, path, std::move(doc)));
  return 0;
}
