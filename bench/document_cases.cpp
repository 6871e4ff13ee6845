// Rows for printing a document to the history and validating it against a
// schema, beside the xmllint runs that do the same work: parse and write the
// document indented, parse and validate it.
#include <fstream>

#include "bench.h"

namespace {

using bench::Argv;
using bench::Context;
using Lines = std::vector<std::string>;

// Serves both as the row's label and as the key by which the aim below finds its rounds, so the
// two stay in step; kValidate works the same way.
constexpr const char* kDump = "XMLdocDump";
constexpr const char* kValidate = "XMLschemaValidate";

// One schema for both generated shapes: the flat items with their numbers, and
// the chains of nested elements.
constexpr const char* kSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:simpleType name="numbers"><xs:list itemType="xs:decimal"/></xs:simpleType>
  <xs:element name="data">
    <xs:complexType mixed="true">
      <xs:choice minOccurs="0" maxOccurs="unbounded">
        <xs:element ref="item"/>
        <xs:element ref="c"/>
      </xs:choice>
    </xs:complexType>
  </xs:element>
  <xs:element name="item">
    <xs:complexType>
      <xs:simpleContent>
        <xs:extension base="numbers">
          <xs:attribute name="id" type="xs:positiveInteger" use="required"/>
          <xs:attribute name="kind" use="required">
            <xs:simpleType>
              <xs:restriction base="xs:string">
                <xs:enumeration value="odd"/>
                <xs:enumeration value="even"/>
              </xs:restriction>
            </xs:simpleType>
          </xs:attribute>
        </xs:extension>
      </xs:simpleContent>
    </xs:complexType>
  </xs:element>
  <xs:element name="c">
    <xs:complexType mixed="true">
      <xs:sequence><xs:element ref="c" minOccurs="0"/></xs:sequence>
      <xs:attribute name="d" type="xs:nonNegativeInteger" use="required"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

// The validation row calls this for the module's script, the peer and the floor alike. Each call
// rewrites the same bytes to the same path, so all three read one schema.
std::string write_schema(const Context& context) {
  const std::string path = context.scratchFolder + "/documents.xsd";
  // The stream is a temporary that ends with this statement, which flushes and closes the file
  // before its path is handed out.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << kSchema;
  return path;
}

// Registered at start-up, while the lambdas wait for a Context with a generated document. The two
// false values are onCopy and streams: the script opens the original document and leaves it
// unchanged.
const bench::Registration rows({
    {kDump, "the whole document, indented, into the history (to /dev/null)",
     [](const Context&) { return Lines{"XMLdocDump(id)"}; }, "xmllint --format",
     [](const Context& context) {
       return Argv{"xmllint", "--format", context.document.path};
     },
     false, false, [](const Context& context) { return bench::floor_job(context, "dump"); }},
    {kValidate, "against one XSD for both shapes, read and compiled on the call",
     [](const Context& context) {
       return Lines{"Variable valid = XMLschemaValidate(id, \"" + write_schema(context) + "\")"};
     },
     "xmllint --noout --schema",
     [](const Context& context) {
       // --noout keeps xmllint from printing the document, so its time covers parsing and
       // validation without the output the row above measures.
       return Argv{"xmllint", "--noout", "--schema", write_schema(context), context.document.path};
     },
     false, false,
     [](const Context& context) {
       return bench::floor_job(context, "validate", {write_schema(context)});
     }},
});

const bench::AimRegistration goals({
    {"open + XMLdocDump + close and open + XMLschemaValidate + close on the largest flat "
     "document against their xmllint peers",
     [](const bench::Results& results) {
       // Passing false compares with the peer instead of the floor; the limit 1.0 asks that the
       // module take no longer than xmllint in the median round.
       return std::string(kDump) + " " + bench::largest_flat_verdict(results, kDump, false, 1.0) +
              "; " + kValidate + " " + bench::largest_flat_verdict(results, kValidate, false, 1.0);
     }},
});

}  // namespace
