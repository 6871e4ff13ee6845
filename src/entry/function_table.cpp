#include "entry/function_table.h"

#include <limits>

#include "host/parameter_blocks.h"

namespace vardex {

namespace {

constexpr Kind N = Kind::number;
constexpr Kind S = Kind::string;
constexpr Answer zero = Answer::zero;
constexpr Answer own = Answer::own;
constexpr FailsWhen code_alone = FailsWhen::code_alone;
constexpr Withheld xpath_failures = Withheld::xpath_failures;
constexpr Withheld fileid_only = Withheld::fileid_only;
constexpr Withheld nothing = Withheld::nothing;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

const std::vector<FunctionEntry>& function_table() {
  // {index, name, parameters, result, function},
  // {line for an unknown file ID, answer, failure result, failure, withheld codes}
  //
  // The lines for an unknown file ID are the established texts, each spelled
  // as it always was (the function's name in another case, "FileID", "doesn't
  // exist"): procedures and users match them, so they stay byte for byte.
  static const std::vector<FunctionEntry> table = {
      {{0, "XMLelemlist", {N}, N, external<XMLelemlist>},
       {"XMLelemlist: fileID isn't valid\r", zero, -1, code_alone, fileid_only}},
      {{1, "XMLstrFmXPath", {N, S, S, S}, S, external<XMLstrFmXPath>},
       {"XMLstrfmXPath: fileID isn't valid\r", own, 0, code_alone, xpath_failures}},
      {{2, "XMLWaveFmXPath", {N, S, S, S}, N, external<XMLWaveFmXPath>},
       {"XMLwavefmXPath: fileID isn't valid\r", zero, -1, code_alone, xpath_failures}},
      {{3, "XMLsetNodeStr", {N, S, S, S}, N, external<XMLsetNodeStr>},
       {"XMLsetNodeStr: fileID doesn't exist\r", zero, -1, code_alone, xpath_failures}},
      {{4, "XMLlistAttr", {N, S, S}, N, external<XMLlistAttr>},
       {"XMLlistAttr: fileID isn't valid\r", zero, -1, code_alone, xpath_failures}},
      {{5, "XMLsetAttr", {N, S, S, S, S}, N, external<XMLsetAttr>},
       {"XMLsetAttr: fileID isn't valid\r", zero, -1, code_alone, xpath_failures}},
      {{6, "XMLopenFile", {S}, N, external<XMLopenFile>},
       {nullptr, own, -2, FailsWhen::negative_result, nothing}},
      // An unknown file ID is nothing to close, and says nothing.
      {{7, "XMLcloseFile", {N, N}, N, external<XMLcloseFile>},
       {nullptr, zero, -1, code_alone, nothing}},
      {{8, "XMLSAVEFILE", {N}, N, external<XMLSAVEFILE>},
       {"XMLsavefile: fileID doesn't exist\r", zero, -1, code_alone, nothing}},
      {{9, "XMLcreateFile", {S, S, S, S}, N, external<XMLcreateFile>},
       {nullptr, own, -1, code_alone, nothing}},
      {{10, "XMLaddNode", {N, S, S, S, S, N}, N, external<XMLaddNode>},
       {"XMLaddNode: fileID doesn't exist\r", zero, -1, code_alone, xpath_failures}},
      {{11, "XMLdelNode", {N, S, S}, N, external<XMLdelNode>},
       {"XMLdelNode: fileID isn't valid\r", zero, -1, code_alone, xpath_failures}},
      {{12, "XMLlistXPath", {N, S, S}, N, external<XMLlistXPath>},
       {"XMLlistXpath: FileID isn't valid\r", zero, -1, code_alone, xpath_failures}},
      {{13, "XMLdocDump", {N}, N, external<XMLdocDump>},
       {"XMLdocdump: fileID isn't valid\r", zero, -1, code_alone, fileid_only}},
      // 0 is also the answer for a document that is not valid, with code 0.
      {{14, "XMLschemaValidate", {N, S}, N, external<XMLschemaValidate>},
       {"XMLschemaValidate: fileID isn't valid\r", own, 0, FailsWhen::result_not_one, nothing}},
      {{15, "XMLlastErrors", {}, N, external<XMLlastErrors>},
       {nullptr, own, -1, FailsWhen::never, nothing}},
      // NaN is also the value of an expression whose value is no number, with code 0.
      {{16, "XMLnumFmXPath", {N, S, S}, N, external<XMLnumFmXPath>},
       {"XMLnumFmXPath: fileID isn't valid\r", own, kNaN, code_alone, xpath_failures}},
      {{17, "XMLstrValFmXPath", {N, S, S}, S, external<XMLstrValFmXPath>},
       {"XMLstrValFmXPath: fileID isn't valid\r", own, 0, code_alone, xpath_failures}},
      // Tokens that are no numbers do not fail the call, but its reasons
      // say how many, for XMLlastErrors.
      {{18, "XMLnumWaveFmXPath", {N, S, S, S}, N, external<XMLnumWaveFmXPath>},
       {"XMLnumWaveFmXPath: fileID isn't valid\r", own, -1, FailsWhen::code_or_reasons,
        xpath_failures}},
      {{19, "XMLopenStr", {S}, N, external<XMLopenStr>},
       {nullptr, own, -1, FailsWhen::negative_result, nothing}},
      {{20, "XMLdocStr", {N}, S, external<XMLdocStr>},
       {"XMLdocStr: fileID isn't valid\r", own, 0, code_alone, fileid_only}},
      {{21, "XMLsaveCopy", {N, S}, N, external<XMLsaveCopy>},
       {"XMLsaveCopy: fileID doesn't exist\r", zero, -1, code_alone, nothing}},
      // A file that cannot be read answers -1 with code 0, as XMLopenFile does.
      {{24, "XMLstreamWaveFmXPath", {S, S, S, S}, N, external<XMLstreamWaveFmXPath>},
       {nullptr, own, -1, FailsWhen::negative_result, xpath_failures}},
      // As XMLnumWaveFmXPath: tokens that are no numbers give reasons.
      {{25, "XMLstreamNumWave", {S, S, S, S}, N, external<XMLstreamNumWave>},
       {nullptr, own, -1, FailsWhen::code_or_reasons, xpath_failures}},
      {{26, "XMLstreamElemlist", {S}, N, external<XMLstreamElemlist>},
       {nullptr, own, -1, FailsWhen::negative_result, nothing}},
  };
  return table;
}

ExternalFunction function_of(int64_t index) {
  for (const FunctionEntry& entry : function_table())
    if (entry.index == index) return entry.function;
  return nullptr;
}

const FunctionEntry& row_of(ExternalFunction function) {
  const std::vector<FunctionEntry>& table = function_table();
  for (const FunctionEntry& entry : table)
    if (entry.function == function) return entry;
  return table.front();  // not reached: every external<> is the function of its row
}

}  // namespace vardex
