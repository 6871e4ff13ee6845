#include "xml/parse_document.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "xml/entity_loader_guard.h"
#include "xml/error_collector.h"

namespace vardex {

namespace {

// XML_PARSE_HUGE raises the limits on the length of one text node from
// 10,000,000 bytes to 1,000,000,000 (an instrument's spectrum in one element
// exceeds the first) and of a name from 50,000 bytes to 10,000,000, and sets
// the depth limit to 2048. Since libxml2 2.12 it leaves the guard against
// entity amplification on.
constexpr int kOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_HUGE;

// Holds for the length of one read. Every request for an outside resource is
// refused, except, where libxml2 loads the document itself that way, the
// first one; libxml2 says nothing of a refusal, so the rule reports it. Every
// report libxml2 makes is collected (and so none reaches the standard error
// stream); an entity reference without a declaration marks the read as
// failed, since libxml2 lets it pass where an external subset or an external
// parameter entity might have declared it, and leaves a hole in the text.
class ReadingRule {
 public:
  explicit ReadingRule(bool documentThroughLoader)
      : documentExpected_(documentThroughLoader), loader_([this](const char* url) {
          if (documentExpected_) {
            documentExpected_ = false;
            return true;
          }
          refusedAny_ = true;
          report_refusal(url);
          return false;
        }) {}

  bool failed() const {
    return refusedAny_ || std::any_of(reports_.errors().begin(), reports_.errors().end(),
                                      [](const ReportedError& error) {
                                        return error.code == XML_WAR_UNDECLARED_ENTITY;
                                      });
  }

 private:
  // Called from inside libxml2, so nothing may escape: without memory for the
  // report the read still fails, unexplained.
  void report_refusal(const char* url) noexcept {
    try {
      ReportedError refusal;
      refusal.message = std::string("External entity \"") + url +
                        "\" was not loaded: documents are read without outside files";
      reports_.add(std::move(refusal));
    } catch (...) {
    }
  }

  bool documentExpected_;
  bool refusedAny_ = false;
  EntityLoaderGuard loader_;
  ErrorCollector reports_;
};

struct FreeTextReader {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

int read_from_source(void* source, char* bytes, int room) {
  const long got = (*static_cast<const ByteSource*>(source))(bytes, static_cast<size_t>(room));
  return got < 0 ? -1 : static_cast<int>(got);
}

}  // namespace

xml::Doc parse_document(const char* path) {
  // libxml2 asks the loader for the file itself first, and opens it by name:
  // on Windows it turns the UTF-8 name into UTF-16 for _wfopen itself
  // (xmlWrapOpenUtf8 in xmlIO.c), as the platform layer does.
  const ReadingRule rule(true);
  xml::Doc doc(xmlReadFile(path, nullptr, kOptions));
  if (rule.failed()) doc.reset();
  return doc;
}

bool reads_back(const ByteSource& read) {
  const ReadingRule rule(false);
  const std::unique_ptr<xmlTextReader, FreeTextReader> reader(xmlReaderForIO(
      &read_from_source, nullptr, const_cast<ByteSource*>(&read), nullptr, nullptr, kOptions));
  if (!reader) return false;
  int status;
  do {
    status = xmlTextReaderRead(reader.get());
  } while (status == 1);
  return status == 0 && !rule.failed();
}

}  // namespace vardex
