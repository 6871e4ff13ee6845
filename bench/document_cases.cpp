// Rows for printing a document to the history and validating it against a
// schema, beside the xmllint runs that do the same work: parse and write the
// document indented, parse and validate it.
#include <chrono>
#include <fstream>

#include "bench.h"

namespace {

using bench::Context;
using bench::Measurement;
using bench::Section;

constexpr const char* kOpen = "XMLopenFile";
constexpr const char* kDump = "XMLdocDump";
constexpr const char* kValidate = "XMLschemaValidate";
constexpr const char* kOpenAndDump = "XMLopenFile + XMLdocDump";
constexpr const char* kOpenAndValidate = "XMLopenFile + XMLschemaValidate";
constexpr const char* kXmllintFormat = "xmllint --format";
constexpr const char* kXmllintSchema = "xmllint --noout --schema";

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

std::string write_schema(const Context& context) {
  const std::string path = context.scratchFolder + "/documents.xsd";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << kSchema;
  return path;
}

Measurement dump(Context& context) {
  const std::optional<double> fileID = context.open();
  if (!fileID) return Measurement::failed("XMLopenFile failed");
  Measurement measurement = context.timed_call(kDump, {*fileID});
  if (measurement.status == Measurement::Status::ok && xophost::history().empty()) {
    return Measurement::failed("nothing was printed");
  }
  return measurement;
}

// Timed here rather than by timed_call: a document found invalid (result 0)
// means the schema or the module is wrong, and is no time worth showing.
Measurement validate(Context& context) {
  const std::string schema = write_schema(context);
  const std::optional<double> fileID = context.open();
  if (!fileID) return Measurement::failed("XMLopenFile failed");
  const auto start = std::chrono::steady_clock::now();
  const xophost::CallOutcome outcome = context.module.call(kValidate, {*fileID, schema});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (outcome.code != 0) {
    return Measurement::failed("XMLschemaValidate returned " + std::to_string(outcome.code));
  }
  const double* result = std::get_if<double>(&outcome.result);
  if (result == nullptr || *result != 1) return Measurement::failed("the document was found invalid");
  return Measurement::took(took.count());
}

const bench::Registration rows({
    {kDump, "the whole document, indented, into the history", Section::module, dump},
    {kValidate, "against one XSD for both shapes, read and compiled on the call",
     Section::module, validate},
    {kOpenAndDump, "", Section::combined, nullptr, {kOpen, kDump}},
    {kOpenAndValidate, "", Section::combined, nullptr, {kOpen, kValidate}},
    {kXmllintFormat, "parse and write indented to /dev/null", Section::peer,
     [](Context& context) {
       return bench::run_peer({"xmllint", "--format", context.document.path});
     }},
    {kXmllintSchema, "parse, compile the XSD, validate", Section::peer,
     [](Context& context) {
       return bench::run_peer(
           {"xmllint", "--noout", "--schema", write_schema(context), context.document.path});
     }},
});

// The same work on both sides: xmllint parses as part of its run, so the
// module's opening is counted with it.
std::string against_xmllint(const bench::Results& results, const char* ours, const char* theirs) {
  std::string verdict;
  for (const bench::Shape shape : {bench::Shape::flat, bench::Shape::deep}) {
    const size_t largest = results.sizes().back();
    const auto mine = results.seconds(ours, shape, largest);
    const auto peer = results.seconds(theirs, shape, largest);
    if (!verdict.empty()) verdict += "; ";
    verdict += bench::shape_name(shape);
    if (!mine || !peer) {
      verdict += " not measured";
      continue;
    }
    char text[64];
    const double ratio = *mine / *peer;
    std::snprintf(text, sizeof text, " %s %.2fx", ratio <= 1.5 ? "met" : "MISSED", ratio);
    verdict += text;
  }
  return verdict + " (aim at most 1.5x)";
}

const bench::AimRegistration goals({
    {"XMLopenFile + XMLdocDump on the largest documents against xmllint --format",
     [](const bench::Results& results) {
       return against_xmllint(results, kOpenAndDump, kXmllintFormat);
     }},
    {"XMLopenFile + XMLschemaValidate on the largest documents against xmllint --noout --schema",
     [](const bench::Results& results) {
       return against_xmllint(results, kOpenAndValidate, kXmllintSchema);
     }},
});

}  // namespace
