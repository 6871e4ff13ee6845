#include "xml/parse_document.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "xml/encodings.h"
#include "xml/entity_loader_guard.h"
#include "xml/error_collector.h"
#include "xml/error_lines.h"
#include "xml/file_reason.h"

namespace vardex {

namespace {

// XML_PARSE_HUGE raises the limits on the length of one text node from
// 10,000,000 bytes to 1,000,000,000 (an instrument's spectrum in one element
// exceeds the first) and of a name from 50,000 bytes to 10,000,000, and sets
// the depth limit to 2048. Since libxml2 2.12 it leaves the guard against
// entity amplification on.
constexpr int kOptions = XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_COMPACT | XML_PARSE_HUGE;

// Holds for the length of one read. Every request for an outside resource is
// refused; libxml2 says nothing of a refusal, so the rule reports it. Every
// report libxml2 makes is collected (and so none reaches the standard error
// stream); an entity reference without a declaration marks the read as
// failed, since libxml2 lets it pass where an external subset or an external
// parameter entity might have declared it, and leaves a hole in the text.
class ReadingRule {
 public:
  ReadingRule()
      : loader_([this](const char* url) -> std::optional<std::string> {
          refusedAny_ = true;
          report_refusal(url);
          return std::nullopt;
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

// The bytes of `raw` decoded to UTF-8 by `decoder`, as a source: -1 when
// they hold a sequence it cannot decode or end inside a character.
class DecodedSource {
 public:
  DecodedSource(const ByteSource& raw, xmlCharEncodingHandler* decoder)
      : raw_(raw), decoder_(decoder), encoded_(xmlBufferCreate()), decoded_(xmlBufferCreate()) {}

  long operator()(char* bytes, size_t room) {
    if (!encoded_ || !decoded_) return -1;
    while (xmlBufferLength(decoded_.get()) == 0) {
      char chunk[4096];
      const long got = ended_ ? 0 : raw_(chunk, sizeof chunk);
      if (got < 0) return -1;
      if (got > 0 && xmlBufferAdd(encoded_.get(), reinterpret_cast<const xmlChar*>(chunk),
                                  static_cast<int>(got)) != 0)
        return -1;
      ended_ = got == 0;
      const int left = xmlBufferLength(encoded_.get());
      if (left == 0) return 0;
      // Nothing decoded from what is there: an undefined sequence, or at the
      // end a character cut off.
      if (xmlCharEncInFunc(decoder_, decoded_.get(), encoded_.get()) < 0 ||
          (ended_ && xmlBufferLength(encoded_.get()) == left))
        return -1;
    }
    const size_t count = std::min(room, static_cast<size_t>(xmlBufferLength(decoded_.get())));
    std::copy_n(xml::chars(xmlBufferContent(decoded_.get())), count, bytes);
    xmlBufferShrink(decoded_.get(), static_cast<unsigned int>(count));
    return static_cast<long>(count);
  }

 private:
  const ByteSource& raw_;
  xmlCharEncodingHandler* decoder_;
  const xml::Buffer encoded_;
  const xml::Buffer decoded_;
  bool ended_ = false;
};

// Reads a document from what `read` gives, with the module's encodings.
xml::Doc read_io(xmlInputReadCallback read, void* source, const char* url, int options) {
  const xml::ParserCtxt context(xmlNewParserCtxt());
  if (!context) return nullptr;
  xmlCtxtSetCharEncConvImpl(context.get(), &xml::find_encoding, nullptr);
  return xml::Doc(xmlCtxtReadIO(context.get(), read, nullptr, source, url, nullptr, options));
}

// Reads by the rule: a read the rule fails gives no document.
template <typename Read>
xml::Doc read_by_the_rule(Read read) {
  const ReadingRule rule;
  xml::Doc doc(read());
  if (rule.failed()) doc.reset();
  return doc;
}

// The bytes of `file`; a read the system stops notes its reason in `refusal`.
ByteSource file_source(platform::File& file, ReadRefusal& refusal) {
  return [&file, &refusal](char* into, size_t room) {
    const long got = file.read_some(into, room);
    if (got >= 0) return got;
    // Called from inside libxml2, so nothing may escape: without memory for
    // the system's message the refusal is still noted.
    try {
      refusal = platform::failure_text();
    } catch (...) {
      refusal.emplace();
    }
    return -1L;
  };
}

}  // namespace

xml::Doc read_file(platform::File& file, const std::string& path, int options,
                   ReadRefusal& refusal) {
  const ByteSource bytes = file_source(file, refusal);
  xml::Doc doc(read_io(&read_from_source, const_cast<ByteSource*>(&bytes), path.c_str(), options));
  if (refusal) doc.reset();
  return doc;
}

xml::Doc parse_document(platform::File& file, const std::string& path, ReadRefusal& refusal) {
  return read_by_the_rule([&] { return read_file(file, path, kOptions, refusal); });
}

ByteSource source_of(std::string_view text) {
  return [text, offset = size_t{0}](char* bytes, size_t room) mutable {
    const size_t count = text.copy(bytes, room, offset);
    offset += count;
    return static_cast<long>(count);
  };
}

xml::Doc parse_text(std::string_view text) {
  const ByteSource bytes = source_of(text);
  return read_by_the_rule([&] {
    return read_io(&read_from_source, const_cast<ByteSource*>(&bytes), nullptr, kOptions);
  });
}

void report_read_refusal(ErrorCollector& reasons, const std::string& path,
                         const ReadRefusal& refusal) {
  reasons.take();
  report_file_reason(
      path, refusal->empty() ? "could not read the file" : "could not read the file: " + *refusal);
}

bool reads_back(const ByteSource& read, const char* encoding) {
  const ReadingRule rule;
  // The text reader takes no conversion hook: text in an encoding that only
  // the system's code pages convert reaches it decoded, and it is told so;
  // it then reads the declaration's encoding name without acting on it.
  const xml::EncodingHandler decoder(encoding != nullptr && xml::only_code_pages_convert(encoding)
                                         ? xml::open_encoding(encoding, XML_ENC_INPUT)
                                         : nullptr);
  std::optional<DecodedSource> decoded;
  if (decoder) decoded.emplace(read, decoder.get());
  const ByteSource source = [&](char* bytes, size_t room) {
    return decoded ? (*decoded)(bytes, room) : read(bytes, room);
  };
  const std::unique_ptr<xmlTextReader, FreeTextReader> reader(
      xmlReaderForIO(&read_from_source, nullptr, const_cast<ByteSource*>(&source), nullptr,
                     decoder ? "UTF-8" : nullptr, kOptions));
  if (!reader) return false;
  int status;
  do {
    status = xmlTextReaderRead(reader.get());
  } while (status == 1);
  return status == 0 && !rule.failed();
}

StreamEnd stream_file(platform::File& file, const std::string& path, ReadRefusal& refusal,
                      const std::function<int(xmlTextReader*)>& visit, int* code) {
  const ReadingRule rule;
  const ByteSource bytes = file_source(file, refusal);
  const std::unique_ptr<xmlTextReader, FreeTextReader> reader(
      xmlReaderForIO(&read_from_source, nullptr, const_cast<ByteSource*>(&bytes), path.c_str(),
                     nullptr, kOptions));
  if (!reader) return StreamEnd::not_parseable;
  int status;
  while ((status = xmlTextReaderRead(reader.get())) == 1) {
    if ((*code = visit(reader.get())) != 0) return StreamEnd::stopped;
  }
  if (refusal) return StreamEnd::refused;
  return status == 0 && !rule.failed() ? StreamEnd::read : StreamEnd::not_parseable;
}

}  // namespace vardex
