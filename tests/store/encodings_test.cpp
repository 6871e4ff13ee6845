// Documents in other encodings than UTF-8 open with the same text on every
// system, and save in their own encoding: libxml2 converts through iconv on
// Linux and macOS, the module through the system's code pages on Windows,
// whose libxml2 has no iconv.
#include <string>
#include <vector>

#include "edit/edit_test.h"

namespace vardex_test {
namespace {

std::string document_in(const std::string& encoding, const std::string& content) {
  return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<r>" + content + "</r>\n";
}

struct Encoded {
  std::string encoding;
  std::string file;
  std::string text;  // what /r holds, in UTF-8
};

Encoded encoded(const std::string& encoding, const std::string& bytes, const std::string& text) {
  return {encoding, document_in(encoding, bytes), text};
}

const std::vector<Encoded> kDocuments = {
    encoded("windows-1250", "\x8a\xe8\x9a\xb9 \x80",
            "\xc5\xa0\xc4\x8d\xc5\xa1\xc4\x85 \xe2\x82\xac"),
    encoded("WINDOWS-1251", "\xcf\xf0\xe8\xe2\xe5\xf2",
            "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"),
    encoded("windows-1252", "caf\xe9 \x80 \x9f", "caf\xc3\xa9 \xe2\x82\xac \xc5\xb8"),
    encoded("latin1", "caf\xe9 \xfc", "caf\xc3\xa9 \xc3\xbc"),
    encoded("ISO-8859-2", "\xa9\xe8", "\xc5\xa0\xc4\x8d"),
    encoded("IBM437", "\x82\xe1\xdb", "\xc3\xa9\xc3\x9f\xe2\x96\x88"),
    encoded("KOI8-R", "\xf0\xd2\xc9\xd7\xc5\xd4",
            "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"),
    encoded("GB2312", "\xd6\xd0\xce\xc4", "\xe4\xb8\xad\xe6\x96\x87"),
    encoded("Big5", "\xa4\xa4\xa4\xe5", "\xe4\xb8\xad\xe6\x96\x87"),
    encoded("EUC-KR", "\xc7\xd1\xb1\xdb", "\xed\x95\x9c\xea\xb8\x80"),
    encoded("Shift_JIS", "\x93\xfa\x96\x7b\x8c\xea", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"),
    encoded("sjis", "\x93\xfa\x96\x7b\x8c\xea",
            "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"),  // libxml2's alias
    encoded("EUC-JP", "\xc6\xfc\xcb\xdc\xb8\xec", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"),
    // EBCDIC, which libxml2 recognises by its first bytes: the declaration
    // and <r>é</r> in IBM037.
    {"IBM037",
     "\x4c\x6f\xa7\x94\x93\x40\xa5\x85\x99\xa2\x89\x96\x95\x7e\x7f\xf1\x4b\xf0\x7f\x40\x85\x95\x83"
     "\x96\x84\x89\x95\x87\x7e\x7f\xc9\xc2\xd4\xf0\xf3\xf7\x7f\x6f\x6e\x4c\x99\x6e\x51\x4c\x61\x99"
     "\x6e",
     "\xc3\xa9"},
};

class EncodingsTest : public EditTest {};

TEST_F(EncodingsTest, DocumentsOpenWithTheirTextAndPrintAsUtf8) {
  for (const Encoded& d : kDocuments) {
    SCOPED_TRACE(d.encoding);
    open(d.file);
    EXPECT_EQ(query("/r"), d.text);
    xophost::clear_history();
    EXPECT_EQ(call("XMLdocDump", {fileID_}).code, 0);
    EXPECT_EQ(history(),
              std::vector<std::string>{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<r>" + d.text +
                                       "</r>\r"});
    EXPECT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
  }
}

// A save writes the encoding's own bytes, and a character the encoding lacks
// as a character reference, never as a similar character or "?"; the file
// reads back with the text.
TEST_F(EncodingsTest, SavedTextReadsBackInTheDocumentsEncoding) {
  const struct {
    const char* encoding;
    std::string text;   // in UTF-8
    std::string bytes;  // as the saved file holds it
  } cases[] = {
      {"windows-1250", "\xc5\xa1 \xe4\xb8\xad", "\x9a &#20013;"},  // š and U+4E2D
      {"KOI8-R", "\xd0\x9f \xc3\xa9", "\xf0 &#233;"},              // П and é
      {"Shift_JIS", "\xe6\x97\xa5 \xc3\xa9", "\x93\xfa &#233;"},   // 日 and é
      // U+4E02 is in GBK, which extends GB2312, and not in GB2312.
      {"GB2312", "\xe4\xb8\xad \xe4\xb8\x82", "\xd6\xd0 &#19970;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    open(document_in(c.encoding, "x"));
    ASSERT_EQ(call("XMLsetNodeStr", {fileID_, text("/r"), text(""), c.text}).code, 0);
    EXPECT_EQ(call("XMLSAVEFILE", {fileID_}).code, 0);
    EXPECT_EQ(read_file(temp_path("doc.xml")), document_in(c.encoding, c.bytes));
    reopen();
    EXPECT_EQ(query("/r"), c.text);
    EXPECT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
  }
}

// libxml2 converts in chunks of a few kilobytes, so in a long text of
// two-byte characters some chunk ends inside a character, whichever way the
// text starts; on opening, saving and reading back the save.
TEST_F(EncodingsTest, CharactersCutByTheChunksOfAConversionComeWhole) {
  const struct {
    const char* encoding;
    std::string character;  // two bytes
    std::string text;       // in UTF-8
  } cases[] = {
      {"GB2312", "\xd6\xd0", "\xe4\xb8\xad"},
      {"Big5", "\xa4\xe5", "\xe6\x96\x87"},
  };
  for (const auto& c : cases) {
    for (const std::string& start : {std::string(), std::string("a")}) {
      SCOPED_TRACE(c.encoding + (" starting with \"" + start + "\""));
      std::string bytes = start;
      std::string expected = start;
      for (int i = 0; i < 30000; ++i) {
        bytes += c.character;
        expected += c.text;
      }
      // Compared whole, without printing some 90 kB where they differ.
      open(document_in(c.encoding, bytes));
      EXPECT_TRUE(query("/r") == expected) << "opening";
      EXPECT_EQ(call("XMLSAVEFILE", {fileID_}).code, 0);
      EXPECT_TRUE(read_file(temp_path("doc.xml")) == document_in(c.encoding, bytes)) << "saving";
      reopen();
      EXPECT_TRUE(query("/r") == expected) << "reopening";
      EXPECT_EQ(call("XMLcloseFile", {fileID_, 0.0}).code, 0);
    }
  }
}

// A byte sequence the encoding does not define is refused, never read as a
// replacement character; so is a character cut off by the end of the file.
TEST_F(EncodingsTest, UndefinedBytesAreRefusedWithTheirReason) {
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"a byte windows-1250 leaves undefined", document_in("windows-1250", "a\x81")},
      {"a two-byte character of GBK in GB2312", document_in("GB2312", "a\x81\x40")},
      {"a lead byte of Big5 before a space", document_in("Big5", "a\xa4 ")},
      {"a lead byte of Shift_JIS at the end",
       "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r/>\n\x93"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(temp_path("doc.xml"), c.file);
    xophost::clear_history();
    EXPECT_EQ(number_of(call("XMLopenFile", {temp_path("doc.xml")})), -1);
    ASSERT_EQ(history().size(), 2u);
    EXPECT_EQ(history()[0], "XMLopenfile: XML file was not parseable\r");
    EXPECT_NE(history()[1].find("Invalid bytes in character encoding"), std::string::npos)
        << history()[1];
  }
}

}  // namespace
}  // namespace vardex_test
