// Rows for a document that fails its schema at every element: the validation
// that collects a reason for each (and prints ten), and XMLlastErrors writing
// all of them into W_xmlerrors. Both must stay linear in the number of reasons.
#include <fstream>

#include "bench.h"

namespace {

using bench::Context;
using bench::Measurement;
using bench::Section;

constexpr const char* kValidateInvalid = "XMLschemaValidate, all invalid";
constexpr const char* kLastErrors = "XMLlastErrors";

// Refuses every generated element once: a flat item may hold no text, a deep
// chain element's d is never negative.
constexpr const char* kRefusingSchema = R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="data">
    <xs:complexType mixed="true">
      <xs:choice minOccurs="0" maxOccurs="unbounded">
        <xs:element name="item">
          <xs:complexType>
            <xs:attribute name="id"/>
            <xs:attribute name="kind"/>
          </xs:complexType>
        </xs:element>
        <xs:element ref="c"/>
      </xs:choice>
    </xs:complexType>
  </xs:element>
  <xs:element name="c">
    <xs:complexType mixed="true">
      <xs:sequence><xs:element ref="c" minOccurs="0"/></xs:sequence>
      <xs:attribute name="d" type="xs:negativeInteger"/>
    </xs:complexType>
  </xs:element>
</xs:schema>
)";

// Validates the document, timed, and checks that it failed with more reasons
// than are printed: ten lines and a count.
Measurement validate_invalid(Context& context, double fileID) {
  const std::string schema = context.scratchFolder + "/refusing.xsd";
  std::ofstream(schema, std::ios::binary | std::ios::trunc) << kRefusingSchema;
  Measurement measurement = context.timed_call("XMLschemaValidate", {fileID, schema});
  if (measurement.status == Measurement::Status::ok && xophost::history().size() != 11) {
    return Measurement::failed("not ten reasons and a count");
  }
  return measurement;
}

Measurement validation(Context& context) {
  const std::optional<double> fileID = context.open();
  if (!fileID) return Measurement::failed("XMLopenFile failed");
  return validate_invalid(context, *fileID);
}

Measurement last_errors(Context& context) {
  const std::optional<double> fileID = context.open();
  if (!fileID) return Measurement::failed("XMLopenFile failed");
  const Measurement invalid = validate_invalid(context, *fileID);
  if (invalid.status != Measurement::Status::ok) return invalid;
  Measurement measurement = context.timed_call(kLastErrors, {});
  const xophost::Wave* errors = xophost::find_wave("W_xmlerrors");
  if (errors == nullptr || errors->dimensions()[0] < static_cast<CountInt>(context.document.elements)) {
    return Measurement::failed("W_xmlerrors does not hold a reason for every element");
  }
  return measurement;
}

const bench::Registration rows({
    {kValidateInvalid, "every element refused: a reason each, ten printed", Section::module,
     validation},
    {kLastErrors, "every reason of that validation into W_xmlerrors", Section::module,
     last_errors},
});

const bench::AimRegistration goals({
    {"time per element of the rows of an invalid document within 2x from the smallest to the "
     "largest size",
     [](const bench::Results& results) {
       return bench::widest_spread_verdict(results, {kValidateInvalid, kLastErrors},
                                           {bench::Shape::flat, bench::Shape::deep}, 2.0);
     }},
});

}  // namespace
