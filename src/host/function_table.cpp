/*
 * Binds each external function to its index, name and parameter kinds. A row's address is an
 * instance of external<>, which casts the host's untyped block to the row's struct, runs the
 * function and turns exceptions into NOMEM.
 */
#include "host/function_table.h"

#include "host/parameter_blocks.h"

namespace {
constexpr Kind N = Kind::number;
constexpr Kind S = Kind::string;
}  // namespace

const std::vector<FunctionEntry>& function_table() {
  // The compiler checks that struct and function agree, but not that the kinds match the struct's
  // fields, which run in reverse: XMLsetAttr's {N, S, S, S, S} stands for four Handles and then
  // the double fileID.
  static const std::vector<FunctionEntry> table = {
      {0, "XMLelemlist", {N}, N, external<XMLelemlistStruct, XMLelemlist>},
      {1, "XMLstrFmXPath", {N, S, S, S}, S, external<XMLstrFmXpathStruct, XMLstrFmXPath>},
      {2, "XMLWaveFmXPath", {N, S, S, S}, N, external<XMLWaveXPathStruct, XMLWaveFmXPath>},
      {3, "XMLsetNodeStr", {N, S, S, S}, N, external<XMLsetNodeStrStruct, XMLsetNodeStr>},
      {4, "XMLlistAttr", {N, S, S}, N, external<XMLlistAttrStruct, XMLlistAttr>},
      {5, "XMLsetAttr", {N, S, S, S, S}, N, external<XMLsetAttrStruct, XMLsetAttr>},
      {6, "XMLopenFile", {S}, N, external<XMLopenFileStruct, XMLopenFile>},
      {7, "XMLcloseFile", {N, N}, N, external<XMLcloseFileStruct, XMLcloseFile>},
      {8, "XMLSAVEFILE", {N}, N, external<XMLfileSaveStruct, XMLSAVEFILE>},
      {9, "XMLcreateFile", {S, S, S, S}, N, external<XMLcreateFileStruct, XMLcreateFile>},
      {10, "XMLaddNode", {N, S, S, S, S, N}, N, external<XMLaddNodeStruct, XMLaddNode>},
      {11, "XMLdelNode", {N, S, S}, N, external<XMLdelNodeStruct, XMLdelNode>},
      {12, "XMLlistXPath", {N, S, S}, N, external<XMLlistXpathStruct, XMLlistXPath>},
      {13, "XMLdocDump", {N}, N, external<XMLdocDumpStruct, XMLdocDump>},
      {14, "XMLschemaValidate", {N, S}, N,
       external<XMLschemaValidateStruct, XMLschemaValidate>},
      {15, "XMLlastErrors", {}, N, external<XMLlastErrorsStruct, XMLlastErrors>},
  };
  return table;
}
