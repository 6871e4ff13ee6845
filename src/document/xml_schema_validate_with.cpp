// XMLschemaValidateWith: XMLschemaValidate, with local copies of schemas that
// the schema includes, imports or redefines from locations that are never
// read (a network URL): "URL=path URL=path ...".
#include "document/schema_validation.h"
#include "host/parameter_blocks.h"

using namespace vardex;

extern "C" int XMLschemaValidateWith(XMLschemaValidateWithStruct* p) {
  const StringArg schemaFileName(p->schemaFileName);
  const StringArg locations(p->locations);
  return validate_against_schema(p->fileID, schemaFileName, &locations, "XMLschemaValidateWith",
                                 p->result);
}
