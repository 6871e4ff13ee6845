// The parameter blocks of the external functions. The host lays each
// out with the parameters in the reverse of Igor's order (the last one first),
// then the result; every field is 8 bytes, a double or a Handle.
#pragma once

#include "host/XOP.h"

extern "C" {

// Two-byte aligned, as the toolkit's examples lay out every block Igor passes.
#pragma pack(2)

struct XMLelemlistStruct {
  double fileID;
  double result;
};

struct XMLstrFmXpathStruct {
  Handle options;
  Handle namespaces;
  Handle xPath;
  double fileID;
  Handle result;
};

struct XMLWaveXPathStruct {
  Handle delimiter;
  Handle namespaces;
  Handle xPath;
  double fileID;
  double result;
};

struct XMLsetNodeStrStruct {
  Handle content;
  Handle namespaces;
  Handle xPath;
  double fileID;
  double result;
};

struct XMLlistAttrStruct {
  Handle namespaces;
  Handle xPath;
  double fileID;
  double result;
};

struct XMLsetAttrStruct {
  Handle value;
  Handle attribute;
  Handle namespaces;
  Handle xPath;
  double fileID;
  double result;
};

struct XMLopenFileStruct {
  Handle fileName;
  double result;
};

struct XMLopenStrStruct {
  Handle xmlText;
  double result;
};

struct XMLdocStrStruct {
  double fileID;
  Handle result;
};

struct XMLschemaValidateWithStruct {
  Handle locations;
  Handle schemaFileName;
  double fileID;
  double result;
};

struct XMLsaveCopyStruct {
  Handle fileName;
  double fileID;
  double result;
};

struct XMLcloseFileStruct {
  double toSave;
  double fileID;
  double result;
};

struct XMLfileSaveStruct {
  double fileID;
  double result;
};

struct XMLcreateFileStruct {
  Handle prefix;
  Handle namespace_;  // `namespace` in Igor's declaration
  Handle rootElement;
  Handle fileName;
  double result;
};

struct XMLaddNodeStruct {
  double nodeType;
  Handle content;
  Handle nodeName;
  Handle namespaces;
  Handle xPath;
  double fileID;
  double result;
};

struct XMLdelNodeStruct {
  Handle namespaces;
  Handle xPath;
  double fileID;
  double result;
};

struct XMLlistXpathStruct {
  Handle namespaces;
  Handle xPath;
  double fileID;
  double result;
};

struct XMLdocDumpStruct {
  double fileID;
  double result;
};

struct XMLschemaValidateStruct {
  Handle schemaFileName;
  double fileID;
  double result;
};

struct XMLlastErrorsStruct {
  double result;
};

struct XMLnumFmXPathStruct {
  Handle namespaces;
  Handle xPath;
  double fileID;
  double result;
};

struct XMLstrValFmXPathStruct {
  Handle namespaces;
  Handle xPath;
  double fileID;
  Handle result;
};

// The file-reading forms of XMLWaveFmXPath and XMLnumWaveFmXPath.
struct XMLstreamWaveStruct {
  Handle delimiter;
  Handle namespaces;
  Handle xPath;
  Handle fileName;
  double result;
};

struct XMLstreamElemlistStruct {
  Handle fileName;
  double result;
};

#pragma pack()

int XMLelemlist(XMLelemlistStruct* p);
int XMLstrFmXPath(XMLstrFmXpathStruct* p);
int XMLWaveFmXPath(XMLWaveXPathStruct* p);
int XMLsetNodeStr(XMLsetNodeStrStruct* p);
int XMLlistAttr(XMLlistAttrStruct* p);
int XMLsetAttr(XMLsetAttrStruct* p);
int XMLopenFile(XMLopenFileStruct* p);
int XMLcloseFile(XMLcloseFileStruct* p);
int XMLSAVEFILE(XMLfileSaveStruct* p);
int XMLcreateFile(XMLcreateFileStruct* p);
int XMLaddNode(XMLaddNodeStruct* p);
int XMLdelNode(XMLdelNodeStruct* p);
int XMLlistXPath(XMLlistXpathStruct* p);
int XMLdocDump(XMLdocDumpStruct* p);
int XMLschemaValidate(XMLschemaValidateStruct* p);
int XMLlastErrors(XMLlastErrorsStruct* p);
int XMLnumFmXPath(XMLnumFmXPathStruct* p);
int XMLstrValFmXPath(XMLstrValFmXPathStruct* p);
// The same parameters as XMLWaveFmXPath's, so the same block.
int XMLnumWaveFmXPath(XMLWaveXPathStruct* p);
int XMLopenStr(XMLopenStrStruct* p);
int XMLdocStr(XMLdocStrStruct* p);
int XMLsaveCopy(XMLsaveCopyStruct* p);
// A file ID in and a string out, as XMLdocStr.
int XMLnamespaces(XMLdocStrStruct* p);
int XMLschemaValidateWith(XMLschemaValidateWithStruct* p);
int XMLstreamWaveFmXPath(XMLstreamWaveStruct* p);
int XMLstreamNumWave(XMLstreamWaveStruct* p);
int XMLstreamElemlist(XMLstreamElemlistStruct* p);

}  // extern "C"

static_assert(sizeof(double) == 8 && sizeof(Handle) == 8, "every block field is 8 bytes");
