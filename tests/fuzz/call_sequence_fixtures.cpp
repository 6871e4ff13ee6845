/*
 * Builds the folder a fuzzing run works in and holds the values its calls draw arguments from. The
 * constructor makes the folder and fixes the path lists once, but writes no file, so lay_out has
 * to run before documents() names anything that exists. One fixture table feeds both the files on
 * disk and kXmlTexts, while the path lists repeat its names by hand and must follow a rename. Many
 * pool entries use prefixes, IDs and element names from these documents, so the two change
 * together.
 */
#include "call_sequence_fixtures.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "support/temporary_folder.h"
#include "xophost/host.h"

namespace fuzz {
namespace {

struct Fixture {
  const char* name;
  const char* content;
};

// The byte \xe9 in mixed.xml is a letter only under its declared ISO-8859-1; as UTF-8 it would be
// malformed. catalog.xsd accepts any children of catalog, so catalog.xml validates against it and
// a document with root r does not.
const Fixture kFixtures[] = {
    {"catalog.xml",
     "<?xml version=\"1.0\"?>\n<?style href=\"a.css\"?>\n"
     "<catalog xmlns:bk=\"urn:example:books\"><!-- books -->"
     "<book id=\"1\"><title>One</title></book>"
     "<book id=\"2\" bk:lang=\"en\"><title>Two <bk:em>2</bk:em> more</title></book>"
     "<bk:note>n</bk:note></catalog>\n"},
    {"default.xml",
     "<r xmlns=\"urn:d\" xmlns:q=\"http://e.org/?a=1&amp;b=2\">"
     "<a>1 2 3</a><b x=\"y\">4,5</b><a/><q:c/></r>"},
    {"mixed.xml",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
     "<!DOCTYPE m [<!ENTITY who \"world\"><!ATTLIST m v CDATA \"d\">]>"
     "<m>hello &who;<![CDATA[<raw> & ]]><?pi data?><e a=\"1\" b=\"2\">\xe9</e>text</m>"},
    {"catalog.xsd",
     "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
     "<xs:element name=\"catalog\"><xs:complexType><xs:sequence>"
     "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
     "</xs:sequence></xs:complexType></xs:element></xs:schema>"},
    // IDs of every kind a parser registers, and a schema that registers
    // more (key as xs:ID, with outer spaces here) and lists references.
    {"ids.xml",
     "<r xmlns:p=\"urn:p\"><e xml:id=\"k1\" key=\" k2 \">one<p:f xml:id=\"k3\" ref=\"k1\"/></e>"
     "<e key=\"k4\"><!--c--><?pi d?><![CDATA[x]]></e></r>"},
    {"ids.xsd",
     "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
     "<xs:attribute name=\"key\" type=\"xs:ID\"/><xs:attribute name=\"ref\" type=\"xs:IDREF\"/>"
     "<xs:complexType name=\"any\" mixed=\"true\"><xs:sequence>"
     "<xs:any processContents=\"lax\" minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence>"
     "<xs:anyAttribute processContents=\"lax\"/></xs:complexType>"
     "<xs:element name=\"r\" type=\"any\"/><xs:element name=\"e\" type=\"any\"/></xs:schema>"},
    {"not-a-schema.xsd", "<notschema/>"},
    {"not-xml.txt", "plain text, not XML"},
};

}  // namespace

Workspace::Workspace() {
  folder_ = vardex_test::make_temporary_folder("vardex-fuzz").string();
  const std::string at = folder_ + "/";
  // Dropping the root keeps the leading slash from becoming a part of its own: with boot volume V,
  // /tmp/f/catalog.xml becomes V:tmp:f:catalog.xml.
  std::string colonPath = xophost::settings().bootVolume;
  for (const auto& part : std::filesystem::path(at + "catalog.xml").relative_path())
    colonPath += ":" + part.string();
  fileNames_ = {at + "catalog.xml",
                at + "default.xml",
                at + "mixed.xml",
                at + "ids.xml",
                at + "new.xml",
                at + "other.xml",
                at + "not-xml.txt",
                at + "missing/x.xml",
                folder_,
                colonPath,
                at + std::string(600, 'n')};
  schemaNames_ = {at + "catalog.xsd", at + "ids.xsd",     at + "not-a-schema.xsd",
                  at + "not-xml.txt", at + "missing.xsd", at + "catalog.xml"};
}

Workspace::~Workspace() {
  // The overload taking an error code reports a failed removal there instead of throwing, which
  // would end the program from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void Workspace::lay_out() const {
  // A run can leave files the table does not name, such as new.xml, so the folder is emptied
  // rather than just overwritten.
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    std::filesystem::remove_all(entry.path());
  for (const Fixture& fixture : kFixtures) {
    // Binary mode keeps the bytes as written in the table. Each stream closes at the end of its
    // pass, so the files are complete on return.
    std::ofstream out(folder_ + "/" + fixture.name, std::ios::binary | std::ios::trunc);
    out << fixture.content;
  }
}

// A const at namespace scope is local to its source file by default; the extern declarations in
// the included header make these pools visible elsewhere.
const std::vector<std::string> kSchemaLocations = {
    "",
    "http://www.w3.org/2001/xml.xsd=catalog.xsd",
    "  http://x/a.xsd=ids.xsd   urn:b=missing.xsd ",
    "http://x/a.xsd=/",
    "no-pair",
    "=catalog.xsd",
    "http://x/a.xsd=",
    "a b=c",
};

const std::vector<std::string> kXmlTexts = [] {
  std::vector<std::string> texts;
  for (const Fixture& fixture : kFixtures) texts.emplace_back(fixture.content);
  return texts;
}();

std::vector<std::string> Workspace::documents() const {
  return {folder_ + "/catalog.xml", folder_ + "/default.xml", folder_ + "/mixed.xml",
          folder_ + "/ids.xml"};
}

// Results cover node sets, numbers, strings and a boolean, plus an empty set (/..) and a syntax
// error. The sum gives 3 div 2 = 1.5 on catalog.xml and 0 div 0 = NaN on default.xml. In the id()
// call, k1 and k3 are xml:id values, while k2 and k4 are IDs only under ids.xsd.
const std::vector<std::string> kExpressions = {
    "/",
    "/*",
    "//*",
    "//node()",
    "//@*",
    "//text()",
    "//comment() | //processing-instruction()",
    "//namespace::*",
    "/catalog/book",
    "//book[2]",
    "//book/@id",
    "//x:note",
    "//d:a",
    "//title | //title/text() | //title//*",
    "/descendant-or-self::node() | //@* | //namespace::*",
    "count(//*)",
    "string(/)",
    "true()",
    "sum(//@id) div count(//book)",
    "concat(name(/*), ' ', //@*)",
    "/..",
    "//*[",
    "",
    "//undeclared:x",
    // libxml2 sorts a namespace node after anything on either side, so these
    // come out of document order.
    "//e | //e/namespace::* | /*",
    "//*/text() | //*/namespace::* | //* | /*",
    "//@* | //namespace::* | //e",
    "id('k1 k2 k3 k4')",
    "//@xml:id | //@key",
};

const std::vector<std::string> kNamespaceTexts = {
    "",
    " ",
    "x=urn:example:books",
    "x=urn:example:books d=urn:d",
    "  d=urn:d  ",
    "x",
    "a b=urn:c",
    "p=urn:a=1",
    "=urn:x",
    "x=urn:example:books\td=urn:d",
};

// bk, p and q are each declared in some of the documents and not in others, so one name can meet
// both cases; no document declares x.
const std::vector<std::string> kNames = {
    "a",      "new", "x:y", "bk:n", "xmlns",    "xmlns:p",
    "1bad",   "",    " a",  "a b",  "x:y:z",    std::string(300, 'n'),
    "xml:id", "key", "p:k", "xml",  "xml:lang", "q:e",
};

// Several texts break just one kind of node: "--" and "end-" a comment, "?>" an instruction, "]]>"
// a CDATA section. The k values repeat IDs of ids.xml, so storing one can make a duplicate.
const std::vector<std::string> kContents = {
    "",
    "text",
    "1 2,3\t4",
    "-2.5e3 .5 +INF NaN 1e999 x",
    "a<b&c>d",
    "]]>",
    "--",
    "end-",
    "?>",
    "&amp; &undefined;",
    "\xc3\xa9t\xc3\xa9",
    "\xff\xfe",
    "ctrl\x01",
    "line\nbreak\r",
    "<x/>",
    std::string(1000, 'w'),
    "k1",
    "k3",
    " k2 ",
    "\xe4\xb8\xad",  // U+4E2D, which ISO-8859-1 lacks
    "a\r\nb\rc",
    "http://www.w3.org/XML/1998/namespace",
    "urn:p",
};

// The explicit length 2 keeps the leading null character; without it the string would end up
// empty.
const std::vector<std::string> kDelimiters = {
    "", " ", ",", ", ", "\t\n", "et", std::string("\0,", 2)};

// The fractions tell rounding from truncation: 7.5 rounds to 8 but truncates to 7. 1e10 exceeds a
// 32-bit int.
const std::vector<double> kNodeTypes = {
    1, 3, 8, 0.6, 2.5, 7.5, 0, 2, 4, 9, -1, 1e10, std::numeric_limits<double>::quiet_NaN()};

// -0.0 equals 0, 0.5 is non-zero yet truncates to 0, and NaN is unequal to both 0 and 1.
const std::vector<double> kSaveFlags = {0, 1, -0.0, 0.5, std::numeric_limits<double>::quiet_NaN()};

}  // namespace fuzz
