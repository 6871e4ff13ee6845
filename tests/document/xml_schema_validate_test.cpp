// XMLschemaValidate: 1 for a valid document, 0 otherwise, and a code for every
// way the schema can fail to be read or compiled.
#include <libxml/catalog.h>
#include <libxml/parser.h>

#include <filesystem>

#include "host/error_codes.h"
#include "platform/files.h"
#include "support/loopback_server.h"
#include "support/module_test.h"
#include "xml/xml_ptr.h"

using namespace vardex;

namespace vardex_test {
namespace {

const std::string kCatalogSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="catalog">
    <xs:complexType>
      <xs:sequence>
        <xs:element name="book" maxOccurs="unbounded">
          <xs:complexType>
            <xs:sequence><xs:element name="title" type="xs:string"/></xs:sequence>
            <xs:attribute name="id" type="xs:positiveInteger" use="required"/>
          </xs:complexType>
        </xs:element>
      </xs:sequence>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

const std::string kValidCatalog = R"(<catalog><book id="1"><title>A</title></book></catalog>)";

// The process-wide libxml2 settings a call may change for its own duration.
struct LoaderSettings {
  xmlExternalEntityLoader loader = xmlGetExternalEntityLoader();
  xmlCatalogAllow catalogs = xmlCatalogGetDefaults();
};

class XMLschemaValidateTest : public ModuleTest {
 protected:
  // The module linked into this program: its libxml2 is the one whose loader,
  // catalog and last error the tests set and check.
  void SetUp() override {
    ModuleTest::SetUp();
    link_module();
  }

  std::string write_schema(const std::string& content, const std::string& name = "schema.xsd") {
    const std::string path = temp_path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    write_file(path, content);
    return path;
  }

  // Validates and checks what holds on every outcome: no argument Handle
  // outlives the call, and libxml2's loader settings are back as they were.
  CallOutcome validate(double fileID, const Value& schemaPath) {
    const LoaderSettings before;
    CallOutcome outcome = call("XMLschemaValidate", {fileID, schemaPath});
    const LoaderSettings after;
    EXPECT_EQ(after.loader, before.loader) << "entity loader not restored";
    EXPECT_EQ(after.catalogs, before.catalogs) << "catalog use not restored";
    return outcome;
  }
};

TEST_F(XMLschemaValidateTest, AnswersOneForAValidDocumentAndZeroWithItsReasonsForAnInvalidOne) {
  const std::string schema = write_schema(kCatalogSchema);
  const struct {
    const char* document;
    double result;
    std::vector<std::string> history;
  } cases[] = {
      {R"(<catalog><book id="1"><title>A</title></book><book id="2"><title/></book></catalog>)",
       1,
       {}},
      {R"(<catalog><book id="0"><title>A</title></book></catalog>)",
       0,
       {"doc.xml:1: Element 'book', attribute 'id': '0' is not a valid value of the atomic type "
        "'xs:positiveInteger'.\r"}},
      {R"(<catalog><book id="1"/></catalog>)",
       0,
       {"doc.xml:1: Element 'book': Missing child element(s). Expected is ( title ).\r"}},
      {R"(<shelf/>)",
       0,
       {"doc.xml:1: Element 'shelf': No matching global declaration available for the "
        "validation root.\r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const double fileID = open_xml(c.document);
    xophost::clear_history();

    const CallOutcome outcome = validate(fileID, schema);

    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), c.result);
    EXPECT_EQ(history(), c.history);
  }
}

TEST_F(XMLschemaValidateTest, SchemaFailuresGiveTheirCodes) {
  const std::string missingLine =
      "XMLschemaValidate: File(path) to schema doesn't exist, or file can't be opened\r";
  std::filesystem::create_directories(temp_path("folder.xsd"));
  const struct {
    const char* what;
    Value schemaPath;
    const char* failingCall;  // host operation made to fail, if any
    int code;
    std::vector<std::string> history;
  } cases[] = {
      {"not XML",
       write_schema("just some text\n", "text.xsd"),
       nullptr,
       SCHEMA_NOT_PARSEABLE,
       {"text.xsd:1:1: Start tag expected, '<' not found\r"}},
      {"XML but no schema",
       write_schema("<notaschema/>", "plain.xsd"),
       nullptr,
       SCHEMA_PARSE_FAILED,
       {"plain.xsd: The XML document '" + temp_path("plain.xsd") +
        "' is not a schema document.\r"}},
      {"schema naming an undefined type",
       write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
                         <xs:element name="catalog" type="undefinedType"/></xs:schema>)",
                    "broken.xsd"),
       nullptr,
       SCHEMA_PARSE_FAILED,
       {"broken.xsd:2: element decl. 'catalog', attribute 'type': The QName value 'undefinedType' "
        "does not resolve to a(n) type definition.\r"}},
      {"schema including a missing file",
       write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
                         <xs:include schemaLocation="missing.xsd"/></xs:schema>)",
                    "including.xsd"),
       nullptr,
       SCHEMA_PARSE_FAILED,
       {"including.xsd:2: Element '{http://www.w3.org/2001/XMLSchema}include': Failed to load the "
        "document '" +
        libxml2_location_of(temp_path("missing.xsd")) + "' for inclusion.\r"}},
      {"missing file",
       temp_path("absent.xsd"),
       nullptr,
       FILE_NOT_FOUND,
       {missingLine, temp_path("absent.xsd") + ": " + kNoSuchFile + "\r"}},
      {"a folder",
       temp_path("folder.xsd"),
       nullptr,
       FILE_NOT_FOUND,
       {missingLine, temp_path("folder.xsd") + ": " + kIsAFolder + "\r"}},
      {"null string", null_string, nullptr, USING_NULL_STRVAR, {}},
      {"path of 512 bytes", "/" + std::string(511, 'p'), nullptr, STR_TOO_LONG, {}},
      {"native path fails", write_schema(kCatalogSchema), "GetNativePath", PATH_TOO_LONG, {}},
      {"colon path conversion fails",
       colon_path_of(write_schema(kCatalogSchema)),
       kColonPathConversion,
       FILE_OPEN_ERROR,
       {}},
  };
  const double fileID = open_xml(kValidCatalog);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    xophost::clear_faults();
    if (c.failingCall) xophost::fail_call(c.failingCall, 1, c.code);

    const CallOutcome outcome = validate(fileID, c.schemaPath);

    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(number_of(outcome), 0);
    EXPECT_EQ(history(), c.history);
  }
  // The document is still there and unchanged.
  xophost::clear_faults();
  EXPECT_EQ(number_of(validate(fileID, write_schema(kCatalogSchema))), 1);
}

TEST_F(XMLschemaValidateTest, UnknownFileIDIsReportedBeforeTheSchemaPathIsRead) {
  // A null schema path would give USING_NULL_STRVAR if it were read.
  const CallOutcome outcome = validate(4242, null_string);

  EXPECT_EQ(outcome.code, FILEID_NOT_VALID);
  EXPECT_EQ(number_of(outcome), 0);
  EXPECT_EQ(history(), std::vector<std::string>{"XMLschemaValidate: fileID isn't valid\r"});
}

TEST_F(XMLschemaValidateTest, ValidatesTheDocumentInMemoryNotItsFile) {
  const std::string schema = write_schema(kCatalogSchema);

  // The file on disk turns invalid after opening; the document held stays valid.
  const double opened = open_xml(kValidCatalog, "changed.xml");
  write_file(temp_path("changed.xml"), "<shelf/>");
  EXPECT_EQ(number_of(validate(opened, schema)), 1);

  // A created document exists in memory only; its file is still empty.
  const std::string noteSchema = write_schema(
      R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:element name="note"/></xs:schema>)",
      "note.xsd");
  const CallOutcome created = call("XMLcreateFile", {temp_path("new.xml"), "note", "", ""});
  ASSERT_EQ(created.code, 0);
  EXPECT_EQ(number_of(validate(number_of(created), noteSchema)), 1);
}

TEST_F(XMLschemaValidateTest, AnUnsavedEditTakesPart) {
  const std::string schema = write_schema(kCatalogSchema);
  const double fileID = open_xml(kValidCatalog);
  ASSERT_EQ(number_of(validate(fileID, schema)), 1);

  ASSERT_EQ(call("XMLsetAttr", {fileID, "//book", "", "id", "none"}).code, 0);

  EXPECT_EQ(number_of(validate(fileID, schema)), 0);
}

// Validation registers xs:ID attributes in the document's ID table (under
// their values with the outer white space stripped) and marks attributes with
// the types it found, over one the DTD declares ID too. Left in place, id()
// would find what it did not before, and an edit freeing such an element
// would leave the table naming freed memory (valgrind reports the reads).
TEST_F(XMLschemaValidateTest, LeavesTheDocumentAsItWas) {
  const std::string schema = write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
    <xs:element name="r"><xs:complexType><xs:sequence>
      <xs:element name="a" maxOccurs="unbounded"><xs:complexType>
        <xs:attribute name="key" type="xs:ID"/>
        <xs:attribute name="ref" type="xs:IDREF"/>
        <xs:attribute name="refs" type="xs:IDREFS"/>
      </xs:complexType></xs:element>
    </xs:sequence></xs:complexType></xs:element>
  </xs:schema>)");
  const double fileID = open_xml(
      "<!DOCTYPE r [<!ATTLIST a ref ID #IMPLIED>]>"
      "<r><a key=\" k1 \" ref=\"d\"/><a key=\"k2\" refs=\"k1 k2\"/></r>");
  // The paths of the elements id() finds for the three values.
  const auto found = [&] {
    EXPECT_EQ(call("XMLlistXPath", {fileID, std::string("id('k1 k2 d')"), ""}).code, 0);
    const xophost::Wave* listing = wave("M_listXPath");
    std::vector<std::string> paths;
    for (IndexInt row = 0; row < listing->dimensions()[0]; ++row)
      paths.push_back(listing->cell(row));
    return paths;
  };
  const std::vector<std::string> dtdIdAlone = {"/r/a[1]"};
  ASSERT_EQ(found(), dtdIdAlone);

  for (int run = 0; run < 2; ++run) {
    const CallOutcome outcome = validate(fileID, schema);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), 1) << "run " << run << ": the IDs are told apart as before";
    EXPECT_EQ(found(), dtdIdAlone) << "run " << run;
  }

  // Each element goes with its attributes; no entry may name one of them.
  ASSERT_EQ(call("XMLdelNode", {fileID, std::string("//a"), ""}).code, 0);
  ASSERT_EQ(call("XMLsetAttr", {fileID, std::string("/r"), "", "k", "v"}).code, 0);
  EXPECT_EQ(found(), std::vector<std::string>{});
}

// Without a DTD, and adding no ID, validation still retypes an xml:id the
// schema declares xs:IDREF: the attribute must be an ID again afterwards, or
// freeing it would leave its ID entry behind, naming freed memory.
TEST_F(XMLschemaValidateTest, AnIdTakenForAReferenceIsAnIdAgain) {
  write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
      targetNamespace="http://www.w3.org/XML/1998/namespace">
    <xs:attribute name="id" type="xs:IDREF"/>
  </xs:schema>)",
               "xml-attributes.xsd");
  const std::string schema = write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
    <xs:import namespace="http://www.w3.org/XML/1998/namespace" schemaLocation="xml-attributes.xsd"/>
    <xs:element name="r"><xs:complexType><xs:sequence>
      <xs:element name="a"><xs:complexType><xs:attribute ref="xml:id"/></xs:complexType></xs:element>
    </xs:sequence></xs:complexType></xs:element>
  </xs:schema>)");
  const double fileID = open_xml(R"(<r><a xml:id="k"/></r>)");
  const auto found = [&] {
    EXPECT_EQ(call("XMLlistXPath", {fileID, std::string("id('k')"), ""}).code, 0);
    return wave("M_listXPath")->dimensions()[0];
  };

  EXPECT_EQ(number_of(validate(fileID, schema)), 1);
  EXPECT_EQ(found(), 1);
  ASSERT_EQ(call("XMLdelNode", {fileID, std::string("//a"), ""}).code, 0);
  EXPECT_EQ(found(), 0);
}

TEST_F(XMLschemaValidateTest, ReadsTheSchemaAfreshOnEveryCall) {
  const std::string schema = write_schema(kCatalogSchema);
  const double fileID = open_xml(kValidCatalog);
  ASSERT_EQ(number_of(validate(fileID, schema)), 1);

  write_file(schema, R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
                          <xs:element name="shelf"/></xs:schema>)");
  EXPECT_EQ(number_of(validate(fileID, schema)), 0);

  write_file(schema, "no longer XML");
  EXPECT_EQ(validate(fileID, schema).code, SCHEMA_NOT_PARSEABLE);
}

// Schemas whose compiling once never returned (a union type, an element of
// it and a substitution-group member of another type: the whole host hung) or
// lost memory on every validation (an annotated notation; the suite runs
// under valgrind and LeakSanitizer, which see it).
TEST_F(XMLschemaValidateTest, SchemasThatOnceHungOrLeakedValidate) {
  const std::string head = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)";
  const struct {
    const char* what;
    std::string schema;
    const char* valid;
    const char* invalid;
  } cases[] = {
      {"union head, integer member",
       head +
           R"(<xs:simpleType name="U"><xs:union memberTypes="xs:integer xs:string"/></xs:simpleType>
         <xs:element name="head" type="U"/>
         <xs:element name="member" type="xs:integer" substitutionGroup="head"/>
         <xs:element name="root"><xs:complexType><xs:sequence><xs:element ref="head"/>
         </xs:sequence></xs:complexType></xs:element></xs:schema>)",
       "<root><member>12</member></root>", "<root><member>twelve</member></root>"},
      {"annotated notation", head + R"(<xs:notation name="jpeg" public="image/jpeg"><xs:annotation>
         <xs:documentation>JPEG</xs:documentation></xs:annotation></xs:notation>
         <xs:element name="root" type="xs:integer"/></xs:schema>)",
       "<root>1</root>", "<root>one</root>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string schema = write_schema(c.schema);
    EXPECT_EQ(number_of(validate(open_xml(c.valid), schema)), 1);
    EXPECT_EQ(number_of(validate(open_xml(c.invalid, "invalid.xml"), schema)), 0);
  }
}

TEST_F(XMLschemaValidateTest, LocalIncludesAndImportsAreRead) {
  // Relative locations are taken from the including schema's folder, not the
  // working directory.
  write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
    <xs:simpleType name="code"><xs:restriction base="xs:string">
      <xs:pattern value="[A-Z]{3}"/></xs:restriction></xs:simpleType>
  </xs:schema>)",
               "parts/code.xsd");
  write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
      targetNamespace="urn:units" elementFormDefault="qualified">
    <xs:element name="unit" type="xs:string"/>
  </xs:schema>)",
               "parts/units.xsd");
  const std::string schema = write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
      xmlns:u="urn:units">
    <xs:include schemaLocation="parts/code.xsd"/>
    <xs:import namespace="urn:units" schemaLocation="parts/units.xsd"/>
    <xs:element name="item">
      <xs:complexType><xs:sequence><xs:element ref="u:unit"/></xs:sequence>
        <xs:attribute name="code" type="code" use="required"/></xs:complexType>
    </xs:element>
  </xs:schema>)");
  const struct {
    const char* document;
    double result;
  } cases[] = {
      {R"(<item code="ABC"><unit xmlns="urn:units">m</unit></item>)", 1},
      {R"(<item code="abc"><unit xmlns="urn:units">m</unit></item>)", 0},
      {R"(<item code="ABC"><unit>m</unit></item>)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const CallOutcome outcome = validate(open_xml(c.document), schema);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), c.result);
  }
}

// For its lifetime, the process's XML catalog rewrites locations that begin
// with `from` to begin with `to`. The rule is read from a catalog file
// written at `path`, so that libxml2 owns its entries and frees them with the
// catalog (xmlCatalogAdd's own entries, made without a file, are lost when
// the catalog goes; and libxml2 2.15's xmlCleanupParser frees no catalog).
class CatalogRewrite {
 public:
  CatalogRewrite(const std::string& from, const std::string& to, const std::string& path) {
    write_file(path, R"(<catalog xmlns="urn:oasis:names:tc:entity:xmlns:xml:catalog">)"
                     R"(<rewriteURI uriStartString=")" +
                         from + R"(" rewritePrefix=")" + to + R"("/></catalog>)");
    EXPECT_EQ(xmlLoadCatalog(path.c_str()), 0);
  }
  ~CatalogRewrite() { xmlCatalogCleanup(); }
};

TEST_F(XMLschemaValidateTest, NetworkSchemasAreNeverFetched) {
  LoopbackServer server;
  ASSERT_TRUE(server.listening());
  const std::string unreachable = "/vardex-no-such-folder/";
  const CatalogRewrite toTheServer(unreachable, server.url(""), temp_path("rewrite.xml"));
  const std::string head = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)";
  const std::string element = R"(<xs:element name="catalog"/></xs:schema>)";
  const auto not_included = [](const std::string& location) {
    return "net.xsd:1: Element '{http://www.w3.org/2001/XMLSchema}include': Failed to load the "
           "document '" +
           location + "' for inclusion.\r";
  };
  const auto not_fetched = [](const std::string& location) {
    return "net.xsd: " + location +
           " was not fetched: schemas are read from local files only; save a copy and name it "
           "in XMLschemaValidateWith's locations\r";
  };
  const struct {
    const char* what;
    std::string schema;
    std::vector<std::string> history;
  } cases[] = {
      {"include of a URL",
       head + "<xs:include schemaLocation=\"" + server.url("a.xsd") + "\"/>" + element,
       {not_fetched(server.url("a.xsd")), not_included(server.url("a.xsd"))}},
      // libxml2 itself only warns about an import it cannot load, and the
      // refusal, an error, is the reason.
      {"import of a URL",
       head + "<xs:import namespace=\"urn:b\" schemaLocation=\"" + server.url("b.xsd") + "\"/>" +
           element,
       {not_fetched(server.url("b.xsd"))}},
      // The catalog is not consulted: the location stays local, and missing.
      {"local location that a catalog rewrites to a URL",
       head + "<xs:include schemaLocation=\"" + unreachable + "c.xsd\"/>" + element,
       {not_included(unreachable + "c.xsd")}},
      {"relative location under a network base",
       R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xml:base=")" + server.url("") +
           R"("><xs:include schemaLocation="d.xsd"/>)" + element,
       {not_fetched(server.url("d.xsd")), not_included(server.url("d.xsd"))}},
  };
  const double fileID = open_xml("<catalog/>");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // libxml2 takes an import that did not load for a missing file, and only
    // warns, when the last error raised anywhere came from I/O. No location
    // is fetched, and the schema fails.
    xml::Doc(xmlReadFile(temp_path("absent.xml").c_str(), nullptr, 0));
    xophost::clear_history();
    const CallOutcome outcome = validate(fileID, write_schema(c.schema, "net.xsd"));
    EXPECT_EQ(outcome.code, SCHEMA_PARSE_FAILED);
    EXPECT_EQ(number_of(outcome), 0);
    EXPECT_EQ(history(), c.history);
  }
  EXPECT_EQ(server.connections(), 0);
}

// Opening a file on a share connects to the server it names, and Windows
// hands that server the user's credentials: a schema may name any server.
TEST_F(XMLschemaValidateTest, SchemasOnSharesAreReadOnlyFromTheChosenSchemasShare) {
  const std::string common = write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
    <xs:element name="catalog"/></xs:schema>)",
                                          "shared/common.xsd");
  const std::string onShare = share_spelling_of(common);
  if (onShare.empty()) GTEST_SKIP() << "no share reaches a local file here";
  // Each row's schema in a file of its own beside common.xsd: the rows are
  // all written before the first runs.
  int written = 0;
  const auto including = [this, &written](const std::string& location) {
    return write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
      <xs:include schemaLocation=")" +
                            location + R"("/></xs:schema>)",
                        "shared/including" + std::to_string(++written) + ".xsd");
  };
  // A share path with slashes for separators (//server/share/...).
  const auto with_slashes = [](std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  };
  const std::string elsewhere = "vardex-no-such-server/share/common.xsd";
  // A refused location gives two lines: that it was not fetched, and
  // libxml2's that the include failed. Where a backslash is part of a name
  // (POSIX), a location with backslashes is no share but a file beside the
  // schema, looked for and missing: two lines of libxml2's.
  const struct {
    const char* what;
    std::string schemaPath;  // as the user passes it
    double result;
  } cases[] = {
      {"a share that reaches the file", including(onShare), 0},
      {"a share with slashes", including("//" + elsewhere), 0},
      {"a share with backslashes", including("\\\\vardex-no-such-server\\share\\common.xsd"), 0},
      {"a long share path", including("\\\\?\\UNC\\vardex-no-such-server\\share\\common.xsd"), 0},
      {"a file URL with a host", including("file://" + elsewhere), 0},
      {"a file URL with a share path", including("file://///" + elsewhere), 0},
      {"a relative include from the chosen share", share_spelling_of(including("common.xsd")), 1},
      {"a relative include from the chosen share spelt with slashes",
       with_slashes(share_spelling_of(including("common.xsd"))), 1},
      {"an include up a folder from the chosen share spelt with slashes",
       with_slashes(
           share_spelling_of(write_schema(R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
      <xs:include schemaLocation="../shared/common.xsd"/></xs:schema>)",
                                          "sub/including.xsd"))),
       1},
      {"the chosen schema's share named in full", share_spelling_of(including(onShare)), 1},
      {"the chosen schema's share named by a file URL with its host",
       share_spelling_of(including("file:" + with_slashes(onShare))), 1},
  };
  const double fileID = open_xml("<catalog/>");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    const CallOutcome outcome = validate(fileID, c.schemaPath);
    EXPECT_EQ(outcome.code, c.result == 1 ? 0 : SCHEMA_PARSE_FAILED);
    EXPECT_EQ(number_of(outcome), c.result);
    EXPECT_EQ(history().size(), c.result == 1 ? 0u : 2u);
  }
}

}  // namespace
}  // namespace vardex_test
