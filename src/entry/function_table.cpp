/*
 * Ties each external function's index to its name, its parameter and result kinds, the function to
 * call, the rules for its outcome and its help texts, all in one constant table. The index leads
 * to the function through function_of, and the function leads back to its row through row_of,
 * which is how its rules are found from the function alone. The function pointer is thus both what
 * gets called and a key, so a function belongs in one row only. Both lookups scan the rows in
 * order and take the first match.
 */
#include "entry/function_table.h"

#include <limits>

#include "host/parameter_blocks.h"

namespace vardex {

namespace {

// Short names keep a row on a line or two: {N, S, S}, N reads as a number and two strings in, a
// number out.
constexpr Kind N = Kind::number;
constexpr Kind S = Kind::string;
// With zero, whatever the function wrote is replaced by 0 when it returns code 0. With own, its
// value stands, and a function that returns 0 without writing one leaves the failure result in
// place, so such a function has to write its answer on every successful path.
constexpr Answer zero = Answer::zero;
constexpr Answer own = Answer::own;
// The other failure rules are spelled in full in their rows, so a row that departs from the plain
// one stands out.
constexpr FailsWhen code_alone = FailsWhen::code_alone;
constexpr Withheld xpath_failures = Withheld::xpath_failures;
// Any code but FILEID_NOT_VALID still reaches the host under this class, so running out of memory,
// say, is not hidden.
constexpr Withheld fileid_only = Withheld::fileid_only;
constexpr Withheld nothing = Withheld::nothing;
// NaN compares unequal to everything, itself included, so a result cannot be tested for it with
// ==. A comparison such as result < 0 is false for it too, which is why a row answering NaN needs
// a rule that goes by the code.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// An unknown file ID given to XMLnumWaveFmXPath shows how a row is read. The function returns
// FILEID_NOT_VALID, so the row's line is printed and the result is -1. The code is not 0, so the
// call counts as failed and its reports replace the kept ones. xpath_failures then turns the code
// into 0 for the host. XMLschemaValidate differs in the last step: it withholds nothing, so the
// host sees the code beside the result 0. In a row whose result is S the failure result is not
// used, because a string starts as a null Handle.
const std::vector<FunctionEntry>& function_table() {
  // {index, name, parameters, result, function},
  // {line for an unknown file ID, answer, failure result, failure, withheld codes},
  // {parameter names, what it does}
  //
  // The lines for an unknown file ID are the established texts, each spelled
  // as it always was (the function's name in another case, "FileID", "doesn't
  // exist"): procedures and users match them, so they stay byte for byte.
  static const std::vector<FunctionEntry> table = {
      {{0, "XMLelemlist", {N}, N, external<XMLelemlist>},
       {"XMLelemlist: fileID isn't valid\r", zero, -1, code_alone, fileid_only},
       {"fileID", "lists every element of the document, with its path, into W_ElementList"}},
      {{1, "XMLstrFmXPath", {N, S, S, S}, S, external<XMLstrFmXPath>},
       {"XMLstrfmXPath: fileID isn't valid\r", own, 0, code_alone, xpath_failures},
       {"fileID, xPath, namespaces, options",
        "the text of the nodes an XPath expression selects, joined by spaces"}},
      {{2, "XMLWaveFmXPath", {N, S, S, S}, N, external<XMLWaveFmXPath>},
       {"XMLwavefmXPath: fileID isn't valid\r", zero, -1, code_alone, xpath_failures},
       {"fileID, xPath, namespaces, delimiter",
        "splits each selected node's text into a column of M_xmlcontent; their paths into "
        "W_xmlcontentnodes"}},
      {{3, "XMLsetNodeStr", {N, S, S, S}, N, external<XMLsetNodeStr>},
       {"XMLsetNodeStr: fileID doesn't exist\r", zero, -1, code_alone, xpath_failures},
       {"fileID, xPath, namespaces, content", "replaces the content of the selected nodes"}},
      {{4, "XMLlistAttr", {N, S, S}, N, external<XMLlistAttr>},
       {"XMLlistAttr: fileID isn't valid\r", zero, -1, code_alone, xpath_failures},
       {"fileID, xPath, namespaces",
        "lists the attributes of the selected elements into M_listAttr"}},
      {{5, "XMLsetAttr", {N, S, S, S, S}, N, external<XMLsetAttr>},
       {"XMLsetAttr: fileID isn't valid\r", zero, -1, code_alone, xpath_failures},
       {"fileID, xPath, namespaces, attribute, value",
        "sets an attribute on each selected element"}},
      {{6, "XMLopenFile", {S}, N, external<XMLopenFile>},
       {nullptr, own, -2, FailsWhen::negative_result, nothing},
       {"fileName", "opens and parses an XML file; answers its file ID"}},
      // An unknown file ID is nothing to close, and says nothing.
      {{7, "XMLcloseFile", {N, N}, N, external<XMLcloseFile>},
       {nullptr, zero, -1, code_alone, nothing},
       {"fileID, toSave",
        "closes a document (every one for fileID -1), saving it first when toSave is 1"}},
      {{8, "XMLSAVEFILE", {N}, N, external<XMLSAVEFILE>},
       {"XMLsavefile: fileID doesn't exist\r", zero, -1, code_alone, nothing},
       {"fileID", "writes the document back to its file"}},
      {{9, "XMLcreateFile", {S, S, S, S}, N, external<XMLcreateFile>},
       {nullptr, own, -1, code_alone, nothing},
       {"fileName, rootElement, namespace, prefix",
        "starts a new document for a file; answers its file ID"}},
      {{10, "XMLaddNode", {N, S, S, S, S, N}, N, external<XMLaddNode>},
       {"XMLaddNode: fileID doesn't exist\r", zero, -1, code_alone, xpath_failures},
       {"fileID, xPath, namespaces, nodeName, content, nodeType",
        "adds an element (1), text (3) or comment (8) to each selected node"}},
      {{11, "XMLdelNode", {N, S, S}, N, external<XMLdelNode>},
       {"XMLdelNode: fileID isn't valid\r", zero, -1, code_alone, xpath_failures},
       {"fileID, xPath, namespaces", "deletes the selected nodes"}},
      {{12, "XMLlistXPath", {N, S, S}, N, external<XMLlistXPath>},
       {"XMLlistXpath: FileID isn't valid\r", zero, -1, code_alone, xpath_failures},
       {"fileID, xPath, namespaces",
        "lists the selected nodes, with their paths, into M_listXPath"}},
      {{13, "XMLdocDump", {N}, N, external<XMLdocDump>},
       {"XMLdocdump: fileID isn't valid\r", zero, -1, code_alone, fileid_only},
       {"fileID", "prints the document, indented, into the history"}},
      // 0 is also the answer for a document that is not valid, with code 0.
      {{14, "XMLschemaValidate", {N, S}, N, external<XMLschemaValidate>},
       {"XMLschemaValidate: fileID isn't valid\r", own, 0, FailsWhen::result_not_one, nothing},
       {"fileID, schemaFileName",
        "validates the document against an XSD schema file: 1 if valid, else 0"}},
      {{15, "XMLlastErrors", {}, N, external<XMLlastErrors>},
       {nullptr, own, -1, FailsWhen::never, nothing},
       {"", "the reasons of the last failing call into W_xmlerrors; answers their number"}},
      // NaN is also the value of an expression whose value is no number, with code 0.
      {{16, "XMLnumFmXPath", {N, S, S}, N, external<XMLnumFmXPath>},
       {"XMLnumFmXPath: fileID isn't valid\r", own, kNaN, code_alone, xpath_failures},
       {"fileID, xPath, namespaces", "the value of an XPath expression as a number"}},
      {{17, "XMLstrValFmXPath", {N, S, S}, S, external<XMLstrValFmXPath>},
       {"XMLstrValFmXPath: fileID isn't valid\r", own, 0, code_alone, xpath_failures},
       {"fileID, xPath, namespaces", "the value of an XPath expression as a string"}},
      // Tokens that are no numbers do not fail the call, but its reasons
      // say how many, for XMLlastErrors.
      {{18, "XMLnumWaveFmXPath", {N, S, S, S}, N, external<XMLnumWaveFmXPath>},
       {"XMLnumWaveFmXPath: fileID isn't valid\r", own, -1, FailsWhen::code_or_reasons,
        xpath_failures},
       {"fileID, xPath, namespaces, delimiter",
        "every number in the selected nodes into W_xmlnumbers; answers their count"}},
      {{19, "XMLopenStr", {S}, N, external<XMLopenStr>},
       {nullptr, own, -1, FailsWhen::negative_result, nothing},
       {"xmlText", "parses XML from a string; answers its file ID"}},
      {{20, "XMLdocStr", {N}, S, external<XMLdocStr>},
       {"XMLdocStr: fileID isn't valid\r", own, 0, code_alone, fileid_only},
       {"fileID", "the document as a string, as a save writes it"}},
      {{21, "XMLsaveCopy", {N, S}, N, external<XMLsaveCopy>},
       {"XMLsaveCopy: fileID doesn't exist\r", zero, -1, code_alone, nothing},
       {"fileID, fileName", "writes the document to another file; it stays tied to its own"}},
      {{22, "XMLnamespaces", {N}, S, external<XMLnamespaces>},
       {"XMLnamespaces: fileID isn't valid\r", own, 0, code_alone, fileid_only},
       {"fileID", "a namespace text binding every namespace the document declares"}},
      {{23, "XMLschemaValidateWith", {N, S, S}, N, external<XMLschemaValidateWith>},
       {"XMLschemaValidateWith: fileID isn't valid\r", own, 0, FailsWhen::result_not_one, nothing},
       {"fileID, schemaFileName, locations",
        "validates against an XML Schema, reading the named locations from local copies"}},
      // A file that cannot be read answers -1 with code 0, as XMLopenFile does.
      {{24, "XMLstreamWaveFmXPath", {S, S, S, S}, N, external<XMLstreamWaveFmXPath>},
       {nullptr, own, -1, FailsWhen::negative_result, xpath_failures},
       {"fileName, xPath, namespaces, delimiter",
        "XMLWaveFmXPath read from a file as a stream, without its tree; answers the node count"}},
      // As XMLnumWaveFmXPath: tokens that are no numbers give reasons.
      {{25, "XMLstreamNumWave", {S, S, S, S}, N, external<XMLstreamNumWave>},
       {nullptr, own, -1, FailsWhen::code_or_reasons, xpath_failures},
       {"fileName, xPath, namespaces, delimiter",
        "XMLnumWaveFmXPath read from a file as a stream; answers the count of values"}},
      {{26, "XMLstreamElemlist", {S}, N, external<XMLstreamElemlist>},
       {nullptr, own, -1, FailsWhen::negative_result, nothing},
       {"fileName", "XMLelemlist read from a file as a stream; answers the element count"}},
  };
  // The table is built on the first call and not changed afterwards, so references to its rows
  // stay valid until the program ends.
  return table;
}

// Rows are matched by the index they state, not by their position, so moving a row changes nothing
// while renumbering one does. The index is compared in all its 64 bits: 4294967296 matches no row,
// though cut to 32 bits it would be 0 and pick XMLelemlist.
ExternalFunction function_of(int64_t index) {
  for (const FunctionEntry& entry : function_table())
    if (entry.index == index) return entry.function;
  // With rows 0 to 26, an index of 27 or -1 ends here, and the caller has to test for null before
  // calling.
  return nullptr;
}

// Compares function addresses, so it works for a function that knows itself but not its index. If
// two rows held the same function, both would be given the rules of the earlier one.
const FunctionEntry& row_of(ExternalFunction function) {
  const std::vector<FunctionEntry>& table = function_table();
  for (const FunctionEntry& entry : table)
    if (entry.function == function) return entry;
  // A reference has to refer to some row, and the table is not empty, so front() is defined. It is
  // the row of XMLelemlist, whose rules would fit no other function's line, so a new function
  // needs its row before it can be called.
  return table.front();  // not reached: every external<> is the function of its row
}

}  // namespace vardex
