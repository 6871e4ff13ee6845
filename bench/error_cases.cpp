// Rows for a document that fails its schema at every element: the validation
// that collects a reason for each (and prints ten), and XMLlastErrors writing
// all of them into W_xmlerrors. They have no peer: xmllint searches back over
// the document for each reason's file, which takes minutes from 10^5 reasons
// on.
#include <fstream>

#include "bench.h"

namespace {

using bench::Context;
using Lines = std::vector<std::string>;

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

std::string write_schema(const Context& context) {
  const std::string path = context.scratchFolder + "/refusing.xsd";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << kRefusingSchema;
  return path;
}

std::string validation(const Context& context) {
  return "Variable valid = XMLschemaValidate(id, \"" + write_schema(context) + "\")";
}

// Every reason collected, as the module keeps them for W_xmlerrors.
bench::Argv refusing_floor(const Context& context) {
  return bench::floor_job(context, "validate", {write_schema(context)});
}

const bench::Registration rows({
    {"XMLschemaValidate, all invalid",
     "every element refused: a reason each, ten printed",
     [](const Context& context) { return Lines{validation(context)}; },
     "",
     {},
     false,
     false,
     refusing_floor},
    {"XMLlastErrors",
     "that validation, then every reason into W_xmlerrors",
     [](const Context& context) {
       return Lines{validation(context), "Variable reasons = XMLlastErrors()"};
     },
     "",
     {},
     false,
     false,
     refusing_floor},
});

}  // namespace
