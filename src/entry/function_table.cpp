#include "entry/function_table.h"

#include "host/parameter_blocks.h"

namespace vardex {

namespace {
constexpr Kind N = Kind::number;
constexpr Kind S = Kind::string;
}  // namespace

const std::vector<FunctionEntry>& function_table() {
  static const std::vector<FunctionEntry> table = {
      {0, "XMLelemlist", {N}, N, external<XMLelemlist, Withheld::fileid_only>},
      {1, "XMLstrFmXPath", {N, S, S, S}, S, external<XMLstrFmXPath, Withheld::xpath_failures>},
      {2, "XMLWaveFmXPath", {N, S, S, S}, N, external<XMLWaveFmXPath, Withheld::xpath_failures>},
      {3, "XMLsetNodeStr", {N, S, S, S}, N, external<XMLsetNodeStr, Withheld::xpath_failures>},
      {4, "XMLlistAttr", {N, S, S}, N, external<XMLlistAttr, Withheld::xpath_failures>},
      {5, "XMLsetAttr", {N, S, S, S, S}, N, external<XMLsetAttr, Withheld::xpath_failures>},
      {6, "XMLopenFile", {S}, N, external<XMLopenFile, Withheld::nothing>},
      {7, "XMLcloseFile", {N, N}, N, external<XMLcloseFile, Withheld::nothing>},
      {8, "XMLSAVEFILE", {N}, N, external<XMLSAVEFILE, Withheld::nothing>},
      {9, "XMLcreateFile", {S, S, S, S}, N, external<XMLcreateFile, Withheld::nothing>},
      {10, "XMLaddNode", {N, S, S, S, S, N}, N, external<XMLaddNode, Withheld::xpath_failures>},
      {11, "XMLdelNode", {N, S, S}, N, external<XMLdelNode, Withheld::xpath_failures>},
      {12, "XMLlistXPath", {N, S, S}, N, external<XMLlistXPath, Withheld::xpath_failures>},
      {13, "XMLdocDump", {N}, N, external<XMLdocDump, Withheld::fileid_only>},
      {14, "XMLschemaValidate", {N, S}, N, external<XMLschemaValidate, Withheld::nothing>},
      {15, "XMLlastErrors", {}, N, external<XMLlastErrors, Withheld::nothing>},
  };
  return table;
}

ExternalFunction function_of(int64_t index) {
  for (const FunctionEntry& entry : function_table())
    if (entry.index == index) return entry.function;
  return nullptr;
}

}  // namespace vardex
