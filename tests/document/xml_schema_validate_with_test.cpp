// XMLschemaValidateWith: a schema whose includes, imports and redefines name
// network locations validates with local copies of them, and nothing else
// changes.
#include <filesystem>

#include "host/error_codes.h"
#include "support/module_test.h"

using namespace vardex;

namespace vardex_test {
namespace {

// The schema element is left open here, so whatever is built on this must append its own
// </xs:schema>. It declares no targetNamespace, which is why the test documents use plain names
// such as item and c.
const std::string kHead = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">)";
// Must stay the same text as the schemaLocation written out in kImporting, because the location
// pairs built from it have to name that import.
const std::string kXmlXsd = "http://www.w3.org/2001/xml.xsd";

// A vendor schema as many are: xml:lang from the W3C's own schema.
const std::string kImporting =
    R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:import namespace="http://www.w3.org/XML/1998/namespace"
             schemaLocation="http://www.w3.org/2001/xml.xsd"/>
  <xs:element name="note"><xs:complexType><xs:simpleContent>
    <xs:extension base="xs:string"><xs:attribute ref="xml:lang"/></xs:extension>
  </xs:simpleContent></xs:complexType></xs:element>
</xs:schema>)";
// Its targetNamespace has to equal the namespace of the import in kImporting, and lang is the one
// attribute that schema refers to.
const std::string kXmlCopy =
    R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"
           targetNamespace="http://www.w3.org/XML/1998/namespace">
  <xs:attribute name="lang" type="xs:language"/>
</xs:schema>)";

class SchemaValidateWithTest : public ModuleTest {
 protected:
  // The name may contain folders, which are created first. The full path comes back, ready to pass
  // as the schema argument or to put on the right of a location pair.
  std::string write(const std::string& name, const std::string& content) {
    const std::string path = temp_path(name);
    std::filesystem::create_directories(std::filesystem::u8path(path).parent_path());
    write_file(path, content);
    return path;
  }

  // Schema and locations are Values rather than strings so that a test can also pass null_string.
  CallOutcome validate(double fileID, const Value& schema, const Value& locations) {
    return call("XMLschemaValidateWith", {fileID, schema, locations});
  }

  // The line starts with the schema's bare file name, so a test that expects it must write its
  // schema as main.xsd.
  const std::string notFetched = "main.xsd: " + kXmlXsd +
                                 " was not fetched: schemas are read from local files only; save "
                                 "a copy and name it in XMLschemaValidateWith's locations\r";
};

TEST_F(SchemaValidateWithTest, IncludesImportsAndRedefinesReadTheirLocalCopies) {
  // Spaces also separate the pairs, so "=local copies/xml.xsd" has to be read as one path and not
  // cut after "local".
  const std::string copies = "local copies/";  // a space in a path, as on every Mac
  write(copies + "xml.xsd", kXmlCopy);
  write(copies + "common.xsd", kHead + R"(<xs:element name="item"/></xs:schema>)");
  const std::string base = write(
      copies + "base.xsd",
      kHead + R"(<xs:simpleType name="code"><xs:restriction base="xs:string"/></xs:simpleType>)"
              "</xs:schema>");
  const struct {
    const char* what;
    std::string schema;
    std::string locations;
    const char* document;
    // 1 when the document is valid, 0 when it is not; the call's code is 0 either way. In the
    // redefine case base.xsd allows any string, while the redefinition allows 3 characters, so
    // "abcd" with 4 gives 0 only if the redefinition is applied.
    double result;
  } cases[] = {
      {"import, the copy's path relative to the schema's folder", kImporting,
       kXmlXsd + "=" + copies + "xml.xsd", R"(<note xml:lang="en">hi</note>)", 1},
      {"import, the copy's path absolute, among other pairs and spaces", kImporting,
       "  urn:unused=nowhere.xsd  " + kXmlXsd + "=" + temp_path(copies + "xml.xsd") + " ",
       R"(<note xml:lang="en">hi</note>)", 1},
      {"include",
       kHead + R"(<xs:include schemaLocation="http://example.invalid/common.xsd"/></xs:schema>)",
       "http://example.invalid/common.xsd=" + copies + "common.xsd", "<item/>", 1},
      {"redefine, and the document checked against the redefinition",
       kHead + R"(<xs:redefine schemaLocation="https://example.invalid/base.xsd">)"
               R"(<xs:simpleType name="code"><xs:restriction base="code">)"
               R"(<xs:maxLength value="3"/></xs:restriction></xs:simpleType></xs:redefine>)"
               R"(<xs:element name="c" type="code"/></xs:schema>)",
       "https://example.invalid/base.xsd=" + base, "<c>abcd</c>", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written directly in the temp folder, which makes "local copies/xml.xsd" resolve to the copy
    // written above.
    const std::string schema = write("main.xsd", c.schema);
    const double fileID = open_xml(c.document);
    // Cleared after the document is opened, so that the history checked below comes from the
    // validation alone.
    xophost::clear_history();
    const CallOutcome outcome = validate(fileID, schema, c.locations);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(number_of(outcome), c.result);
    // An invalid document may leave lines of its own, so only valid ones must leave none. The
    // front() is evaluated only when the check fails, and then the history has a line.
    if (c.result == 1) EXPECT_TRUE(history().empty()) << history().front();
    EXPECT_EQ(call("XMLcloseFile", {fileID, 0.0}).code, 0);
  }
}

TEST_F(SchemaValidateWithTest, WhatIsStillNotReadSaysWhy) {
  const std::string schema = write("main.xsd", kImporting);
  const double fileID = open_xml(R"(<note xml:lang="en">hi</note>)");
  // The full form of the relative path in the last case. This test never creates the copies
  // folder, hence kNoSuchFolder in the expected reason.
  const std::string missing = temp_path("copies/absent.xsd");
  const struct {
    const char* what;
    std::string locations;
    std::string reason;
  } cases[] = {
      {"no copy named", "", notFetched},
      {"a copy of another location", "http://www.w3.org/2001/other.xsd=xml.xsd", notFetched},
      {"a copy that is not there", kXmlXsd + "=copies/absent.xsd",
       missing + ": " + kNoSuchFolder + " (the local copy of " + kXmlXsd + ")\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    const CallOutcome outcome = validate(fileID, schema, c.locations);
    EXPECT_EQ(outcome.code, SCHEMA_PARSE_FAILED);
    // An invalid document also gives 0, so it is the code above that tells a schema that could not
    // be parsed from a document that failed.
    EXPECT_EQ(number_of(outcome), 0);
    // Stops the test here, since front() on an empty history would be undefined.
    ASSERT_FALSE(history().empty());
    EXPECT_EQ(history().front(), c.reason);
  }
  // XMLschemaValidate says the same first. (Whether libxml2 adds a line of
  // its own depends on the last error raised anywhere before.)
  xophost::clear_history();
  EXPECT_EQ(call("XMLschemaValidate", {fileID, schema}).code, SCHEMA_PARSE_FAILED);
  ASSERT_FALSE(history().empty());
  EXPECT_EQ(history().front(), notFetched);
}

TEST_F(SchemaValidateWithTest, ArgumentsAreCheckedAsXMLschemaValidateChecksThem) {
  // Without a copy for its import this schema fails with SCHEMA_PARSE_FAILED, so the other codes
  // expected for bad locations show that they are checked before the schema is parsed.
  const std::string schema = write("main.xsd", kImporting);
  const double fileID = open_xml("<note/>");
  const std::string badLine =
      "XMLschemaValidateWith: The locations are not URL=path pairs separated by spaces\r";
  const struct {
    const char* what;
    double fileID;
    Value schema;
    Value locations;
    int code;
    // The complete history expected, where {} means that the call fails without leaving a line.
    // The 512-byte path, one byte past the limit, is such a case.
    std::vector<std::string> history;
  } cases[] = {
      // Neither path nor locations are read for a file ID no document has.
      {"unknown file ID",
       4242,
       null_string,
       null_string,
       FILEID_NOT_VALID,
       {"XMLschemaValidateWith: fileID isn't valid\r"}},
      {"null locations", fileID, schema, null_string, USING_NULL_STRVAR, {}},
      {"a pair without '='", fileID, schema, "a.xsd", LOCATIONS_INVALID, {badLine}},
      {"no path", fileID, schema, "http://x/a.xsd=", LOCATIONS_INVALID, {badLine}},
      {"a path over 511 bytes", fileID, schema, "urn:u=" + std::string(512, 'p'), STR_TOO_LONG, {}},
      {"missing schema",
       fileID,
       temp_path("absent.xsd"),
       "",
       FILE_NOT_FOUND,
       {"XMLschemaValidateWith: File(path) to schema doesn't exist, or file can't be opened\r",
        temp_path("absent.xsd") + ": " + kNoSuchFile + "\r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    xophost::clear_history();
    const CallOutcome outcome = validate(c.fileID, c.schema, c.locations);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(number_of(outcome), 0);
    // Compares every line and their order, so an extra line fails too, unlike the test above,
    // which looks at the first line only.
    EXPECT_EQ(history(), c.history);
  }
}

}  // namespace
}  // namespace vardex_test
