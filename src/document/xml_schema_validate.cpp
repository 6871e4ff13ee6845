// XMLschemaValidate: checks an open document, as it stands in memory, against
// an XML Schema read from a file on this call.
#include "document/schema_validation.h"
#include "host/parameter_blocks.h"

using namespace vardex;

extern "C" int XMLschemaValidate(XMLschemaValidateStruct* p) {
  const StringArg schemaFileName(p->schemaFileName);
  return validate_against_schema(p->fileID, schemaFileName, nullptr, "XMLschemaValidate",
                                 p->result);
}
